// The site's offline copy: which files the service worker keeps, and under
// which cache name. build-site.mjs calls fillServiceWorker once the site is
// written; the browser test calls it on a changed copy, as a rebuild would.

import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

// Every file under `dir`, as '/'-separated paths relative to it, sorted.
export function siteFiles(dir) {
  const out = [];
  const walk = (rel) => {
    for (const e of fs.readdirSync(path.join(dir, rel), {withFileTypes: true})) {
      const r = rel ? `${rel}/${e.name}` : e.name;
      if (e.isDirectory()) walk(r);
      else if (e.isFile()) out.push(r);
    }
  };
  walk('');
  return out.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

// The line of sw.js that names the cache and its files.
const siteLine = /^const site = .*$/m;

// Writes into <dir>/sw.js the list of every other file of the site and a
// cache name from a hash of their paths and bytes: a build that changes any
// file changes sw.js, which the browser then installs in place of the old.
export function fillServiceWorker(dir) {
  const sw = path.join(dir, 'sw.js');
  const source = fs.readFileSync(sw, 'utf8');
  if (!siteLine.test(source)) throw new Error(`${sw}: no line "const site = ..." to fill`);
  const files = siteFiles(dir).filter((f) => f !== 'sw.js');
  const hash = crypto.createHash('sha256');
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(dir, f));
    hash.update(`${f}\0${bytes.length}\0`).update(bytes);
  }
  const cache = `numeric-suite-${hash.digest('hex').slice(0, 16)}`;
  fs.writeFileSync(sw, source.replace(siteLine, () => `const site = ${JSON.stringify({cache, files})};`));
  return {cache, files};
}
