// The site as one download: node archive.mjs <site-dir> <base> <date>
//
// Writes <base>.tar.gz and <base>.zip, each holding the folder
// basename(<base>) with every file of <site-dir>, byte for byte, and
// SHA256SUMS of both beside them. Entries are in sorted order, root's, 0644
// (folders 0755), and dated SOURCE_DATE_EPOCH when it is set, else <date>
// (seconds since 1970: the changelog's top entry, as the build reads it for
// every package): nothing of the build's machine or time goes in.

import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {siteFiles} from './site-cache.mjs';

const [siteDir, base, date] = process.argv.slice(2);
if (!siteDir || !base || !date) {
  console.error('usage: node archive.mjs <site-dir> <base> <date>');
  process.exit(2);
}

// The date of the entries, in whole seconds since 1970.
function sourceDate() {
  const env = process.env.SOURCE_DATE_EPOCH;
  const text = env !== undefined && env !== '' ? env : date;
  if (!/^\d+$/.test(text)) throw new Error(`the source date is not a whole number of seconds: ${text}`);
  return Number(text);
}

const top = path.basename(base);
const files = siteFiles(siteDir);
// Each folder before what it holds: a path sorts after every prefix of it.
const folders = new Set([`${top}/`]);
for (const f of files) {
  const parts = f.split('/');
  for (let k = 1; k < parts.length; k++) folders.add(`${top}/${parts.slice(0, k).join('/')}/`);
}
const entries = [
  ...[...folders].map((name) => ({name, data: null})),
  ...files.map((f) => ({name: `${top}/${f}`, data: fs.readFileSync(path.join(siteDir, f))})),
].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
const mtime = sourceDate();

// POSIX ustar: a 512-byte header per entry, its data padded to 512, two
// empty blocks at the end, the whole a multiple of 10240 bytes as tar writes.
function tar() {
  const blocks = [];
  const field = (h, at, len, text) => h.write(text, at, len, 'latin1');
  const octal = (v, len) => `${v.toString(8).padStart(len - 1, '0')}\0`;
  for (const e of entries) {
    const h = Buffer.alloc(512);
    let name = e.name;
    let prefix = '';
    if (Buffer.byteLength(name) > 100) {
      const cut = name.lastIndexOf('/', name.length - 2);
      prefix = name.slice(0, cut);
      name = name.slice(cut + 1);
      if (Buffer.byteLength(name) > 100 || Buffer.byteLength(prefix) > 155) throw new Error(`${e.name}: too long a path for ustar`);
    }
    field(h, 0, 100, name);
    field(h, 100, 8, octal(e.data ? 0o644 : 0o755, 8));
    field(h, 108, 8, octal(0, 8));
    field(h, 116, 8, octal(0, 8));
    field(h, 124, 12, octal(e.data ? e.data.length : 0, 12));
    field(h, 136, 12, octal(mtime, 12));
    field(h, 148, 8, '        ');
    field(h, 156, 1, e.data ? '0' : '5');
    field(h, 257, 6, 'ustar\0');
    field(h, 263, 2, '00');
    field(h, 265, 32, 'root');
    field(h, 297, 32, 'root');
    field(h, 345, 155, prefix);
    let sum = 0;
    for (const b of h) sum += b;
    field(h, 148, 8, `${sum.toString(8).padStart(6, '0')}\0 `);
    blocks.push(h);
    if (e.data) {
      blocks.push(e.data);
      if (e.data.length % 512) blocks.push(Buffer.alloc(512 - (e.data.length % 512)));
    }
  }
  blocks.push(Buffer.alloc(1024));
  const size = blocks.reduce((n, b) => n + b.length, 0);
  if (size % 10240) blocks.push(Buffer.alloc(10240 - (size % 10240)));
  return Buffer.concat(blocks);
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(data) {
  let c = 0xffffffff;
  for (const b of data) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// Zip: deflated files, stored folders, Unix modes, the date both in DOS
// form (its earliest is 1980) and in the extended-timestamp field (UTC).
function zip() {
  const d = new Date(Math.max(mtime, 315532800) * 1000);
  const dosTime = (d.getUTCHours() << 11) | (d.getUTCMinutes() << 5) | (d.getUTCSeconds() >> 1);
  const dosDate = ((d.getUTCFullYear() - 1980) << 9) | ((d.getUTCMonth() + 1) << 5) | d.getUTCDate();
  const stamp = Buffer.alloc(9);
  stamp.writeUInt16LE(0x5455, 0);
  stamp.writeUInt16LE(5, 2);
  stamp.writeUInt8(1, 4);
  stamp.writeUInt32LE(mtime, 5);
  const local = [];
  const central = [];
  let offset = 0;
  for (const e of entries) {
    const name = Buffer.from(e.name, 'utf8');
    const data = e.data ? zlib.deflateRawSync(e.data, {level: 9}) : Buffer.alloc(0);
    const crc = e.data ? crc32(e.data) : 0;
    const size = e.data ? e.data.length : 0;
    const method = e.data ? 8 : 0;
    const h = Buffer.alloc(30);
    h.writeUInt32LE(0x04034b50, 0);
    h.writeUInt16LE(20, 4);
    h.writeUInt16LE(0, 6);
    h.writeUInt16LE(method, 8);
    h.writeUInt16LE(dosTime, 10);
    h.writeUInt16LE(dosDate, 12);
    h.writeUInt32LE(crc, 14);
    h.writeUInt32LE(data.length, 18);
    h.writeUInt32LE(size, 22);
    h.writeUInt16LE(name.length, 26);
    h.writeUInt16LE(stamp.length, 28);
    local.push(h, name, stamp, data);
    const c = Buffer.alloc(46);
    c.writeUInt32LE(0x02014b50, 0);
    c.writeUInt16LE((3 << 8) | 20, 4);
    c.writeUInt16LE(20, 6);
    c.writeUInt16LE(0, 8);
    c.writeUInt16LE(method, 10);
    c.writeUInt16LE(dosTime, 12);
    c.writeUInt16LE(dosDate, 14);
    c.writeUInt32LE(crc, 16);
    c.writeUInt32LE(data.length, 20);
    c.writeUInt32LE(size, 24);
    c.writeUInt16LE(name.length, 28);
    c.writeUInt16LE(stamp.length, 30);
    c.writeUInt32LE((((e.data ? 0o100644 : 0o40755) << 16) | (e.data ? 0 : 0x10)) >>> 0, 38);
    c.writeUInt32LE(offset, 42);
    central.push(c, name, stamp);
    offset += h.length + name.length + stamp.length + data.length;
  }
  const dir = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(dir.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...local, dir, end]);
}

const written = [
  [`${base}.tar.gz`, zlib.gzipSync(tar(), {level: 9})],
  [`${base}.zip`, zip()],
];
for (const [file, data] of written) fs.writeFileSync(file, data);
// As sha256sum writes it, so that `sha256sum -c SHA256SUMS` checks both.
fs.writeFileSync(path.join(path.dirname(base), 'SHA256SUMS'),
    written.map(([file, data]) => `${crypto.createHash('sha256').update(data).digest('hex')}  ${path.basename(file)}\n`).join(''));
console.log(`${base}.tar.gz, ${base}.zip: ${files.length} files, dated ${new Date(mtime * 1000).toISOString()}`);
