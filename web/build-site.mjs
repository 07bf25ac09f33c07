// Builds the static site: node build-site.mjs <manifest.json> <out-dir>
//
// The manifest (written by CMake) names the source tree, the folder of the
// site's archives and, for each program in report order, its two
// WebAssembly modules. The site is
// index.html with one section per program, its script, worker and style,
// the modules under wasm/<arithmetic>/, every docs/*.md as docs/*.html with
// the figures, the truth files the pages link to, and KaTeX's stylesheet and fonts: nothing is fetched from
// elsewhere; truth/<program>.json holds the right digits of each pane's numbers.
// It works offline once visited (manifest.webmanifest, sw.js with the list of
// every file), and README.txt says how to serve it.

import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';

import {renderInline, renderPage} from './markdown.mjs';
import {fillServiceWorker} from './site-cache.mjs';

const [manifestFile, out] = process.argv.slice(2);
if (!manifestFile || !out) {
  console.error('usage: node build-site.mjs <manifest.json> <out-dir>');
  process.exit(2);
}
const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
const docs = path.join(manifest.source, 'docs');
const siteSource = path.join(manifest.source, 'web', 'site');

const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(path.join(out, 'docs'), {recursive: true});

for (const f of fs.readdirSync(siteSource)) {
  if (f !== 'index.html') fs.copyFileSync(path.join(siteSource, f), path.join(out, f));
}
// A module without its DWARF sections (custom sections named .debug_*),
// most of its bytes, which the browser does not need to run it; every other
// section is kept as it is.
function withoutDebug(bytes) {
  if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error('not a WebAssembly module');
  const kept = [bytes.subarray(0, 8)];
  let i = 8;
  const leb = () => {
    let v = 0;
    for (let shift = 0; ; shift += 7) {
      const b = bytes[i++];
      v += (b & 0x7f) * 2 ** shift;
      if (!(b & 0x80)) return v;
    }
  };
  while (i < bytes.length) {
    const start = i;
    const id = bytes[i++];
    const size = leb();
    const end = i + size;
    if (end > bytes.length) throw new Error('a section runs past the end of the module');
    let debug = false;
    if (id === 0) {
      const n = leb();
      debug = bytes.subarray(i, i + n).toString('latin1').startsWith('.debug_');
    }
    if (!debug) kept.push(bytes.subarray(start, end));
    i = end;
  }
  return Buffer.concat(kept);
}
for (const p of manifest.programs) {
  for (const arith of ['extended', 'double']) {
    fs.mkdirSync(path.join(out, 'wasm', arith), {recursive: true});
    fs.writeFileSync(path.join(out, 'wasm', arith, `${p.name}.wasm`), withoutDebug(fs.readFileSync(p[arith])));
  }
}
fs.cpSync(path.join(docs, 'figures'), path.join(out, 'docs', 'figures'), {recursive: true});
// The truth files the pages link to, where the repository has them
// (<folder>/tests/<program>.truth).
for (const dir of fs.readdirSync(manifest.source, {withFileTypes: true})) {
  const tests = path.join(manifest.source, dir.name, 'tests');
  if (!dir.isDirectory() || !fs.existsSync(tests)) continue;
  for (const f of fs.readdirSync(tests).filter((f) => f.endsWith('.truth'))) {
    fs.mkdirSync(path.join(out, dir.name, 'tests'), {recursive: true});
    fs.copyFileSync(path.join(tests, f), path.join(out, dir.name, 'tests', f));
  }
}

// The right digits of every judged number, per program and arithmetic:
// truth/<program>.json, read by the page when the program runs. Both truth
// files of every program must exist, and each row's printed text must stand
// at its line and column of the golden report of that arithmetic, so that a
// stale truth file fails the build here rather than mislabelling a pane.
const gbk = new TextDecoder('gbk');

// A decimal in E notation rounded to `sig` significant digits, in the
// truth files' own form (d.ddd...E+xxx).
function roundSig(text, sig) {
  const m = /^([-+]?)(\d)\.?(\d*)E([-+]\d+)$/.exec(text);
  if (!m) throw new Error(`not a decimal in E notation: ${text}`);
  const digits = (m[2] + m[3]).padEnd(sig + 1, '0');
  let exp = Number(m[4]);
  let kept = digits.slice(0, sig).split('').map(Number);
  if (Number(digits[sig]) >= 5) {
    let i = sig - 1;
    while (i >= 0 && kept[i] === 9) kept[i--] = 0;
    if (i >= 0) kept[i]++;
    else {
      kept = [1, ...kept.slice(0, sig - 1)];
      exp++;
    }
  }
  const e = `${exp < 0 ? '-' : '+'}${String(Math.abs(exp)).padStart(3, '0')}`;
  return `${m[1]}${kept[0]}.${kept.slice(1).join('')}E${e}`;
}

// The table of a truth file: one row per printed real number, up to the
// [derived] section; '-' where a value is missing.
function readTruth(file) {
  if (!fs.existsSync(file)) throw new Error(`${file}: missing (its generator in docs/gen writes it)`);
  const rows = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (/^\s*\[/.test(line)) break;
    if (/^\s*(#|$)/.test(line)) continue;
    const f = line.trim().split(/\s+/);
    if (f.length !== 11) throw new Error(`${file}: a row of ${f.length} columns, not 11: ${line}`);
    const [id, ln, col, printed, rightExact, rightAnswer, , , exact, answer] = f;
    rows.push({id, line: Number(ln), col: Number(col), printed, rightExact, rightAnswer, exact, answer});
  }
  if (rows.length === 0) throw new Error(`${file}: no rows`);
  return rows;
}

function truthOf(p) {
  const dir = path.join(manifest.source, p.folder, 'tests');
  const judged = {};
  let reference;
  for (const arith of ['extended', 'double']) {
    const suffix = arith === 'double' ? '.plain' : '';
    const file = path.join(dir, `${p.name}${suffix}.truth`);
    const rows = readTruth(file);
    const lines = gbk.decode(fs.readFileSync(path.join(dir, `${p.name}${suffix}.golden`))).split('\n');
    for (const r of rows) {
      const at = [...(lines[r.line - 1] ?? '')].slice(r.col - 1, r.col - 1 + r.printed.length).join('');
      if (at !== r.printed) {
        throw new Error(`${file}: ${r.id} prints ${r.printed} at line ${r.line}, column ${r.col}, but the golden report ` +
          `has ${JSON.stringify(at)} there: the truth file is stale (rebuild truth_${p.name})`);
      }
    }
    const ids = new Map(rows.map((r) => [r.id, r]));
    if (ids.size !== rows.length) throw new Error(`${file}: an id appears twice`);
    // Data (x, h, omega) are not judged and get no span.
    judged[arith] = rows.filter((r) => r.rightExact !== '-').map((r) => ({
      id: r.id,
      line: r.line,
      col: r.col,
      printed: r.printed,
      rightAnswer: r.rightAnswer === '-' ? null : Number(r.rightAnswer),
      rightExact: Number(r.rightExact),
      answer: r.answer === '-' ? null : roundSig(r.answer, 20),
      exact: roundSig(r.exact, 20),
      ...(reference ? {reference: reference.get(r.id)?.printed ?? null} : {}),
    }));
    reference = ids;
  }
  return judged;
}

// The one table of the reports' Chinese labels in English (docs/labels.md):
// the page glosses each label from it, every Chinese character of every
// golden report must belong to a label it holds, and an explanation page
// that quotes a label must give the table's English for it, next to it.
function readLabels() {
  const source = fs.readFileSync(path.join(docs, 'labels.md'), 'utf8');
  const labels = [];
  for (const m of source.matchAll(/^\| ([^|]*\p{Script=Han}[^|]*?) \| ([^|]+?) \|$/gmu)) labels.push({label: m[1], english: m[2]});
  if (labels.length === 0) throw new Error('docs/labels.md: no labels');
  return labels;
}
const labels = readLabels();
const han = /\p{Script=Han}/u;
for (const p of manifest.programs) {
  const dir = path.join(manifest.source, p.folder, 'tests');
  for (const suffix of ['', '.plain']) {
    const text = gbk.decode(fs.readFileSync(path.join(dir, `${p.name}${suffix}.golden`)));
    text.split('\n').forEach((line, i) => {
      const rest = labels.reduce((l, {label}) => l.split(label).join(''), line);
      if (han.test(rest)) throw new Error(`${p.name}${suffix}.golden:${i + 1}: a label docs/labels.md does not translate: ${line}`);
    });
  }
}
for (const f of fs.readdirSync(docs).filter((f) => f.endsWith('.md') && f !== 'labels.md')) {
  const prose = fs.readFileSync(path.join(docs, f), 'utf8').replace(/```[\s\S]*?```/g, '').replace(/\s+/g, ' ');
  for (const m of prose.matchAll(/"([^"]*\p{Script=Han}[^"]*)"/gu)) {
    const entry = labels.find((l) => l.label === m[1]);
    if (!entry) throw new Error(`docs/${f}: "${m[1]}" is not a label of docs/labels.md`);
    if (!prose.slice(Math.max(0, m.index - 120), m.index + 200).includes(entry.english)) {
      throw new Error(`docs/${f}: "${m[1]}" is not glossed as docs/labels.md has it ("${entry.english}")`);
    }
  }
}

fs.mkdirSync(path.join(out, 'truth'));
for (const p of manifest.programs) fs.writeFileSync(path.join(out, 'truth', `${p.name}.json`), JSON.stringify(truthOf(p)));

// KaTeX's stylesheet with the WOFF2 fonts alone: every browser that runs
// the page's workers reads WOFF2, and a font the site does not hold is a
// failed request.
const katexDist = path.join(path.dirname(createRequire(import.meta.url).resolve('katex/package.json')), 'dist');
const katexOut = path.join(out, 'katex');
fs.mkdirSync(path.join(katexOut, 'fonts'), {recursive: true});
const css = fs
  .readFileSync(path.join(katexDist, 'katex.min.css'), 'utf8')
  .replace(/,\s*url\([^)]*\.(?:woff|ttf)\)\s*format\("(?:woff|truetype)"\)/g, '');
if (/\.(woff|ttf)\)/.test(css)) throw new Error('katex.min.css: a font other than WOFF2 is still referenced');
fs.writeFileSync(path.join(katexOut, 'katex.min.css'), css);
for (const f of fs.readdirSync(path.join(katexDist, 'fonts'))) {
  if (f.endsWith('.woff2')) fs.copyFileSync(path.join(katexDist, 'fonts', f), path.join(katexOut, 'fonts', f));
}

// A page of the site: the shared head (its policy, style, icon), a
// navigation bar and the content. `root` is the way back to the site's top.
// KaTeX sizes its boxes in style attributes, so those alone may be inline;
// scripts and stylesheets come from the site's own files only.
function htmlPage({title, root, body, scripts = '', data = ''}) {
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self'; worker-src 'self'; connect-src 'self'; img-src 'self'; style-src 'self'; style-src-attr 'unsafe-inline'; font-src 'self'; manifest-src 'self'; base-uri 'none'; form-action 'none'">
<meta name="theme-color" content="#1d4f91">
<title>${escapeHtml(title)}</title>
<link rel="icon" href="${root}favicon.svg" type="image/svg+xml">
<link rel="manifest" href="${root}manifest.webmanifest">
<link rel="stylesheet" href="${root}katex/katex.min.css">
<link rel="stylesheet" href="${root}style.css">
${scripts}</head>
<body>
<a class="skip" href="#main">Skip to the content</a>
<header class="bar"><nav aria-label="Site"><a href="${root}index.html">The experiments</a> <a href="${root}docs/index.html">Reports explained</a> <a href="${root}docs/labels.html">The labels in English</a></nav></header>
${body}
${data}<footer class="foot dev"><p>For developers: <a href="${root}docs/development.html">building and testing</a> · <a href="${root}docs/windows.html">Windows</a></p></footer>
</body>
</html>
`;
}

// Links as on the repository, pointed at the site: a page X.md is
// docs/X.html, docs/README.md the pages' index, the top README the site's
// front page.
function docsLink(href) {
  if (/^[a-z][a-z0-9+.-]*:/i.test(href) || href.startsWith('#')) return href;
  const [file, anchor] = href.split('#');
  let to = file;
  // The site's front page is not the top README: a section of it has no
  // anchor there, so such a link goes to the front page alone.
  if (file === '../README.md') return '../index.html';
  else if (file === 'README.md') to = 'index.html';
  else if (file.endsWith('.md')) to = file.slice(0, -3) + '.html';
  return anchor === undefined ? to : `${to}#${anchor}`;
}

const titles = new Map();
for (const f of fs.readdirSync(docs).filter((f) => f.endsWith('.md'))) {
  const source = fs.readFileSync(path.join(docs, f), 'utf8');
  const title = /^# (.*)$/m.exec(source)?.[1] ?? f;
  titles.set(f, {title, source});
  const name = f === 'README.md' ? 'index' : f.slice(0, -3);
  let html = renderPage(source, {link: docsLink, page: `docs/${f}`});
  // A program's page links to its experiment, right under its title.
  const program = manifest.programs.find((p) => `${p.name}.md` === f);
  if (program) {
    html = html.replace(/<\/h1>\n/, () => `</h1>\n<p class="experiment"><a href="../index.html#${program.name}">Run ${program.name} in the browser</a></p>\n`);
  }
  const body = `<main id="main" class="doc">\n${html}</main>`;
  fs.writeFileSync(path.join(out, 'docs', `${name}.html`), htmlPage({title: title.replace(/[`*]/g, ''), root: '../', body}));
}

// Each program's line on what it computes: its row of the pages' index.
const rows = new Map();
for (const m of titles.get('README.md').source.matchAll(/^\| \[(\w+)\]\(\w+\.md\) \| (.*?) \|/gm)) rows.set(m[1], m[2]);

function section(p) {
  const page = titles.get(`${p.name}.md`);
  if (!page || !rows.has(p.name)) throw new Error(`${p.name}: no page docs/${p.name}.md or no row in docs/README.md`);
  const figures = [...page.source.matchAll(/!\[([^\]]*)\]\((figures\/[^)]+\.svg)\)/g)];
  const pane = (arith, label, base = `${p.name}${arith === 'double' ? '.plain' : ''}`) => `<div class="pane" data-pane="${arith}">
<div class="pane-head"><h3 id="${p.name}-${arith}">${label}</h3>
<span class="time" data-time="${p.name}" data-arithmetic="${arith}"></span>
<span class="downloads">Download <a data-download="${p.name}" data-arithmetic="${arith}" data-encoding="gbk" download="${base}.gbk.txt" aria-disabled="true">${base}.gbk.txt</a> (the exact bytes, GBK) ·
<a data-download="${p.name}" data-arithmetic="${arith}" data-encoding="utf-8" download="${base}.utf8.txt" aria-disabled="true">${base}.utf8.txt</a> (a UTF-8 copy)</span></div>
<pre data-report="${p.name}" data-arithmetic="${arith}" data-state="idle" tabindex="0" aria-labelledby="${p.name}-${arith}" aria-describedby="${p.name}-legend">Not run yet.</pre>
</div>`;
  return `<section class="program" id="${p.name}" aria-labelledby="${p.name}-title">
<h2 id="${p.name}-title"><code>${p.name}</code> <a class="anchor" href="#${p.name}" aria-label="Link to ${p.name}">#</a></h2>
<p class="what">${renderInline(rows.get(p.name))}</p>
<p class="controls"><button type="button" data-run="${p.name}">Run ${p.name}</button>
<span class="status" data-status="${p.name}" role="status"></span></p>
<div class="truth-bar">
<p class="legend" id="${p.name}-legend" data-legend="${p.name}"><span class="legend-head">Digits:</span>
<span class="d-right">right</span> · <span class="d-other" data-legend-other>right only against the exact computation</span> ·
<span class="d-wrong">wrong</span>; beside each line, how many are right.</p>
<fieldset class="switch" data-switch="${p.name}"><legend>Right against</legend>
<label><input type="radio" name="${p.name}-truth" value="answer" checked> the answer</label>
<label><input type="radio" name="${p.name}-truth" value="exact"> the exact computation</label>
</fieldset>
<p class="legend-note">Hover over or focus a number for its two truths; the arrow keys move between numbers.</p>
</div>
<div class="nav-bar" data-nav="${p.name}">
<button type="button" data-prev="${p.name}" aria-label="Previous difference of ${p.name}" aria-disabled="true">Previous difference</button>
<button type="button" data-next="${p.name}" aria-label="Next difference of ${p.name}" aria-disabled="true">Next difference</button>
<span class="status" data-position="${p.name}" aria-live="polite"></span>
<label><input type="checkbox" data-only="${p.name}"> only the lines that differ</label>
<span class="legend-note">keys: n next, p previous</span>
</div>
<div class="panes" data-panes="${p.name}">
${pane('extended', '64-bit significand (the reference)')}
${pane('double', 'plain double')}
</div>
<p class="summary" data-summary="${p.name}"></p>
<div class="figures">
${figures.map((m) => `<figure><a href="docs/${m[2]}"><img src="docs/${m[2]}" alt="${escapeHtml(m[1])}" loading="lazy"></a><figcaption>${escapeHtml(m[1])}</figcaption></figure>`).join('\n')}
</div>
<p class="why"><a href="docs/${p.name}.html">Why: ${escapeHtml(page.title.replace(/^\w+: /, ''))}</a></p>
</section>`;
}

const template = fs.readFileSync(path.join(siteSource, 'index.html'), 'utf8');
const sections = manifest.programs.map(section).join('\n');
const index = template.replace('<!-- sections -->', () => sections);
fs.writeFileSync(path.join(out, 'index.html'), htmlPage({
  title: 'Seven numerical experiments in the browser',
  root: '',
  body: index,
  scripts: '<script type="module" src="app.js"></script>\n',
  data: `<script type="application/json" id="labels">${JSON.stringify(labels).replace(/</g, '\\u003c')}</script>\n`,
}));
// How to serve the site once it is unpacked elsewhere, as the folder
// manifest.archive of its archives.
fs.writeFileSync(path.join(out, 'README.txt'), `To serve this site, from the folder that holds it: python3 -m http.server --bind 127.0.0.1 -d ${manifest.archive}
Any static server will do; for the browser to keep the site for offline use, it must come from localhost (as here) or https.
Then open http://127.0.0.1:8000/ in a browser.
`);

// Last, as it lists and hashes every other file.
const {cache, files} = fillServiceWorker(out);
console.log(`site: ${manifest.programs.length} programs, ${titles.size} pages, ${files.length + 1} files in ${out} (cache ${cache})`);
