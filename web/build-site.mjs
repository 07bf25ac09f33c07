// Builds the static site: node build-site.mjs <manifest.json> <out-dir>
//
// The manifest (written by CMake) names the source tree, the folder of the
// site's archives and, for each program in report order, its two
// WebAssembly modules. The site is
// index.html with one section per program, its script, worker and style,
// the modules under wasm/<arithmetic>/, every docs/*.md as docs/*.html with
// the figures, the truth files the pages link to, and KaTeX's stylesheet and fonts: nothing is fetched from
// elsewhere; truth/<program>.json holds the right digits of each pane's numbers.
// docs/zh-CN/*.md, the pages in Chinese, become docs/zh-CN/*.html, each
// linked with its English counterpart; the front page is in both languages,
// its texts from the tables web/site/text-<lang>.js (see i18n.js).
// It works offline once visited (manifest.webmanifest, sw.js with the list of
// every file), and README.txt says how to serve it.

import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import {pathToFileURL} from 'node:url';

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

const zhDocs = path.join(docs, 'zh-CN');
const languages = ['en', 'zh-CN'];
const text = {};
for (const l of languages) text[l] = (await import(pathToFileURL(path.join(siteSource, `text-${l}.js`)))).default;
for (const l of languages) {
  const missing = Object.keys(text.en).filter((k) => !(k in text[l])).concat(Object.keys(text[l]).filter((k) => !(k in text.en)));
  if (missing.length) throw new Error(`web/site/text-${l}.js and text-en.js differ in keys: ${missing.join(', ')}`);
}

const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(path.join(out, 'docs', 'zh-CN'), {recursive: true});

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

// Fills the marked elements of `html` from the table of `lang` (with
// `more`, the texts the pages give): an empty element marked data-i18n
// gets its text, data-i18n-attr its attributes, data-i18n-href its link, so
// that the page reads right before its script runs and without it.
function localize(html, lang, more = {}) {
  const table = {...text[lang], ...more};
  const lookup = (key, args, html) => {
    if (!(key in table)) throw new Error(`no text "${key}" in web/site/text-${lang}.js`);
    return table[key].replace(/\{(\w+)\}/g, (m, n) => (n in args ? (html ? escapeHtml(args[n]) : args[n]) : m));
  };
  const unquote = (v) => v.replace(/&quot;/g, '"').replace(/&amp;/g, '&');
  return html.replace(/<(\w+)((?:\s[^>]*)?\sdata-i18n[^>]*)>/g, (tag, name, attrs) => {
    const args = JSON.parse(unquote(/\sdata-i18n-args="([^"]*)"/.exec(attrs)?.[1] ?? '{}'));
    let a = attrs;
    for (const pair of (/\sdata-i18n-attr="([^"]*)"/.exec(attrs)?.[1] ?? '').split(';').filter(Boolean)) {
      const [attr, key] = pair.split(':');
      a += ` ${attr}="${escapeHtml(lookup(key, args))}"`;
    }
    const href = /\sdata-i18n-href="([^"]*)"/.exec(attrs)?.[1];
    if (href) a += ` href="${escapeHtml(lookup(href, args))}"`;
    const key = /\sdata-i18n="([^"]*)"/.exec(attrs)?.[1];
    const content = key === undefined ? '' : /\sdata-i18n-html(?=[\s=>]|$)/.test(attrs) ? lookup(key, args, true) : escapeHtml(lookup(key, args));
    return `<${name}${a}>${content}`;
  });
}

// The marks of an element whose text is `key` of the tables.
const mark = (key, args) => `data-i18n="${key}"${args ? ` data-i18n-args="${escapeHtml(JSON.stringify(args))}"` : ''}`;

// A page of the site: the shared head (its policy, style, icon), a
// navigation bar with the language switch, and the content. `root` is the
// way back to the site's top. The front page (`counterpart` null) is in
// both languages and switches in place; a page of one language links to
// its counterpart in the other. KaTeX sizes its boxes in style attributes,
// so those alone may be inline; scripts and stylesheets come from the
// site's own files only.
function htmlPage({title, root, body, lang = 'en', counterpart = null, scripts = '', data = ''}) {
  const t = text[lang];
  const other = lang === 'en' ? 'zh-CN' : 'en';
  const docsHome = lang === 'en' ? 'docs/index.html' : 'docs/zh-CN/index.html';
  const bilingual = counterpart === null;
  const toggle = bilingual
    ? `<button type="button" class="lang" data-lang-switch ${mark('lang.other')} data-i18n-attr="lang:lang.other.code"></button>`
    : `<a class="lang" data-lang-switch href="${counterpart}" hreflang="${other}" lang="${other}">${escapeHtml(t['lang.other'])}</a>`;
  const bar = `<header class="bar"><nav data-i18n-attr="aria-label:nav.label"><a href="${root}index.html" ${mark('nav.experiments')}></a> <a ${bilingual ? 'data-i18n-href="href.docs"' : `href="${root}${docsHome}"`} ${mark('nav.docs')}></a> <a href="${root}docs/labels.html" ${mark('nav.labels')}></a> ${toggle}</nav></header>`;
  const foot = `<footer class="foot dev"><p><span ${mark('foot.dev')}></span> <a href="${root}docs/development.html" ${mark('foot.build')}></a> · <a href="${root}docs/windows.html" ${mark('foot.windows')}></a></p></footer>`;
  let chrome = `<a class="skip" href="#main" ${mark('skip')}></a>\n${bar}`;
  let end = foot;
  chrome = localize(chrome, lang);
  end = localize(end, lang);
  // Only the front page switches in place: elsewhere the marks go.
  if (!bilingual) [chrome, end] = [chrome, end].map((h) => h.replace(/ data-i18n(?:-\w+)*(?:="[^"]*")?/g, ''));
  return `<!doctype html>
<html lang="${lang}"${bilingual ? ' data-bilingual' : ''}>
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self'; worker-src 'self'; connect-src 'self'; img-src 'self'; style-src 'self'; style-src-attr 'unsafe-inline'; font-src 'self'; manifest-src 'self'; base-uri 'none'; form-action 'none'">
<meta name="theme-color" content="#1d4f91">
<title${bilingual ? ` ${mark('title')}` : ''}>${escapeHtml(title)}</title>
<link rel="icon" href="${root}favicon.svg" type="image/svg+xml">
<link rel="manifest" href="${root}manifest.webmanifest">
<link rel="stylesheet" href="${root}katex/katex.min.css">
<link rel="stylesheet" href="${root}style.css">
${scripts || `<script type="module" src="${root}i18n.js"></script>\n`}</head>
<body>
${chrome}
${body}
${data}${end}
</body>
</html>
`;
}

// Links as on the repository, pointed at the site: a page X.md is
// docs/X.html, docs/README.md the pages' index, the top README the site's
// front page.
function docsLink(href, depth = 1) {
  if (/^[a-z][a-z0-9+.-]*:/i.test(href) || href.startsWith('#')) return href;
  const [file, anchor] = href.split('#');
  let to = file;
  // A README is its folder's index. The top one (`depth` folders up, in
  // either language) is the site's front page, where a section of it has
  // no anchor, so such a link goes to the front page alone.
  const readme = /^((?:\.\.\/)*)((?:[^/]+\/)*)README(?:\.zh-CN)?\.md$/.exec(file);
  if (readme && readme[1] === '../'.repeat(depth) && readme[2] === '') return `${readme[1]}index.html`;
  if (readme) to = `${readme[1]}${readme[2]}index.html`;
  else if (file.endsWith('.md')) to = file.slice(0, -3) + '.html';
  return anchor === undefined ? to : `${to}#${anchor}`;
}

// The pages of one language: docs/*.md, or docs/zh-CN/*.md; each page of
// the program's own links to its experiment, right under its title, and
// every page to its counterpart in the other language where there is one.
const titles = new Map(); // 'en' | 'zh-CN' -> Map(file -> {title, source})
for (const lang of languages) {
  const dir = lang === 'en' ? docs : zhDocs;
  const outDir = lang === 'en' ? path.join(out, 'docs') : path.join(out, 'docs', 'zh-CN');
  const root = lang === 'en' ? '../' : '../../';
  const pages = new Map();
  titles.set(lang, pages);
  const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.md')) : [];
  for (const f of files) {
    const source = fs.readFileSync(path.join(dir, f), 'utf8');
    const title = /^# (.*)$/m.exec(source)?.[1] ?? f;
    pages.set(f, {title, source});
    const name = f === 'README.md' ? 'index' : f.slice(0, -3);
    const where = lang === 'en' ? `docs/${f}` : `docs/zh-CN/${f}`;
    let html = renderPage(source, {link: (href) => docsLink(href, lang === 'en' ? 1 : 2), page: where});
    const program = manifest.programs.find((p) => `${p.name}.md` === f);
    if (program) {
      html = html.replace(/<\/h1>\n/, () => `</h1>\n<p class="experiment"><a href="${root}index.html#${program.name}">${escapeHtml(text[lang]['doc.run'].replace('{p}', program.name))}</a></p>\n`);
    }
    const twin = lang === 'en' ? path.join(zhDocs, f) : path.join(docs, f);
    const counterpart = fs.existsSync(twin) ? (lang === 'en' ? `zh-CN/${name}.html` : `../${name}.html`) : `${root}${lang === 'en' ? 'docs/zh-CN/index.html' : 'docs/index.html'}`;
    const body = `<main id="main" class="doc">\n${html}</main>`;
    fs.writeFileSync(path.join(outDir, `${name}.html`), htmlPage({title: title.replace(/[`*]/g, ''), root, body, lang, counterpart}));
  }
}
for (const p of manifest.programs) {
  for (const f of [`${p.name}.md`, 'README.md']) {
    if (!titles.get('zh-CN').has(f)) throw new Error(`docs/zh-CN/${f}: missing (each page of docs/ has its Chinese counterpart)`);
  }
}

// Each program's line on what it computes: its row of the pages' index,
// per language.
const rows = {};
for (const lang of languages) {
  rows[lang] = new Map();
  for (const m of titles.get(lang).get('README.md').source.matchAll(/^\| \[(\w+)\]\(\w+\.md\) \| (.*?) \|/gm)) rows[lang].set(m[1], m[2]);
}

// The texts the front page takes from the pages, per language: each
// experiment's line, its page's title and its figures' captions.
const pageText = {en: {}, 'zh-CN': {}};
function figuresOf(p) {
  const figures = {};
  for (const lang of languages) {
    const page = titles.get(lang).get(`${p.name}.md`);
    const where = lang === 'en' ? `docs/${p.name}.md` : `docs/zh-CN/${p.name}.md`;
    if (!page || !rows[lang].has(p.name)) throw new Error(`${p.name}: no page ${where} or no row in its index`);
    pageText[lang][`what.${p.name}`] = renderInline(rows[lang].get(p.name));
    pageText[lang][`why.${p.name}`] = `${lang === 'en' ? 'Why: ' : '为什么：'}${page.title.replace(/^\w+[:：]\s*/, '').replace(/[`*]/g, '')}`;
    figures[lang] = [...page.source.matchAll(/!\[([^\]]*)\]\(((?:\.\.\/)?figures\/[^)]+\.svg)\)/g)].map((m) => ({alt: m[1], file: m[2].replace(/^\.\.\//, '')}));
    figures[lang].forEach((f, i) => (pageText[lang][`fig.${p.name}.${i}`] = f.alt));
  }
  const files = (l) => figures[l].map((f) => f.file).join(' ');
  if (files('en') !== files('zh-CN')) throw new Error(`${p.name}: the Chinese page shows the figures ${files('zh-CN')}, the English ${files('en')}`);
  return figures.en;
}

function section(p) {
  const figures = figuresOf(p);
  const arg = {p: p.name};
  const pane = (arith, label, base = `${p.name}${arith === 'double' ? '.plain' : ''}`) => `<div class="pane" data-pane="${arith}">
<div class="pane-head"><h3 id="${p.name}-${arith}" ${mark(label)}></h3>
<span class="time" data-time="${p.name}" data-arithmetic="${arith}"></span>
<span class="downloads"><span ${mark('download')}></span> <a data-download="${p.name}" data-arithmetic="${arith}" data-encoding="gbk" download="${base}.gbk.txt" aria-disabled="true">${base}.gbk.txt</a> <span ${mark('download.gbk')}></span> ·
<a data-download="${p.name}" data-arithmetic="${arith}" data-encoding="utf-8" download="${base}.utf8.txt" aria-disabled="true">${base}.utf8.txt</a> <span ${mark('download.utf8')}></span></span></div>
<pre data-report="${p.name}" data-arithmetic="${arith}" data-state="idle" tabindex="0" aria-labelledby="${p.name}-${arith}" aria-describedby="${p.name}-legend" ${mark('pane.idle')}></pre>
</div>`;
  return `<section class="program" id="${p.name}" aria-labelledby="${p.name}-title">
<h2 id="${p.name}-title"><code>${p.name}</code> <a class="anchor" href="#${p.name}" data-i18n-attr="aria-label:anchor" data-i18n-args="${escapeHtml(JSON.stringify(arg))}">#</a></h2>
<p class="what" ${mark(`what.${p.name}`)} data-i18n-html></p>
<p class="controls"><button type="button" data-run="${p.name}" ${mark('run', arg)}></button>
<span class="status" data-status="${p.name}" role="status"></span></p>
<div class="truth-bar">
<p class="legend" id="${p.name}-legend" data-legend="${p.name}"><span class="legend-head" ${mark('legend.head')}></span>
<span class="d-right" ${mark('legend.right')}></span> · <span class="d-other" data-legend-other ${mark('legend.other.answer')}></span> ·
<span class="d-wrong" ${mark('legend.wrong')}></span><span ${mark('legend.tail')}></span></p>
<fieldset class="switch" data-switch="${p.name}"><legend ${mark('against')}></legend>
<label><input type="radio" name="${p.name}-truth" value="answer" checked> <span ${mark('against.answer')}></span></label>
<label><input type="radio" name="${p.name}-truth" value="exact"> <span ${mark('against.exact')}></span></label>
</fieldset>
<p class="legend-note" ${mark('hover')}></p>
</div>
<div class="nav-bar" data-nav="${p.name}">
<button type="button" data-prev="${p.name}" ${mark('prev', arg)} data-i18n-attr="aria-label:prev.label" aria-disabled="true"></button>
<button type="button" data-next="${p.name}" ${mark('next', arg)} data-i18n-attr="aria-label:next.label" aria-disabled="true"></button>
<span class="status" data-position="${p.name}" aria-live="polite"></span>
<label><input type="checkbox" data-only="${p.name}"> <span ${mark('only')}></span></label>
<span class="legend-note" ${mark('keys')}></span>
</div>
<div class="panes" data-panes="${p.name}">
${pane('extended', 'pane.extended')}
${pane('double', 'pane.double')}
</div>
<p class="summary" data-summary="${p.name}"></p>
<div class="figures">
${figures.map((m, i) => `<figure><a href="docs/${m.file}"><img src="docs/${m.file}" data-i18n-attr="alt:fig.${p.name}.${i}" loading="lazy"></a><figcaption ${mark(`fig.${p.name}.${i}`)}></figcaption></figure>`).join('\n')}
</div>
<p class="why"><a data-i18n-href="href.why" ${mark(`why.${p.name}`, arg)}></a></p>
</section>`;
}

const template = fs.readFileSync(path.join(siteSource, 'index.html'), 'utf8');
const sections = manifest.programs.map(section).join('\n');
const index = localize(template.replace('<!-- sections -->', () => sections), 'en', pageText.en);
const json = (v) => JSON.stringify(v).replace(/</g, '\\u003c');
fs.writeFileSync(path.join(out, 'index.html'), htmlPage({
  title: text.en.title,
  root: '',
  body: index,
  scripts: '<script type="module" src="app.js"></script>\n',
  data: `<script type="application/json" id="labels">${json(labels)}</script>\n` +
    `<script type="application/json" id="page-text">${json(pageText)}</script>\n`,
}));
// How to serve the site once it is unpacked elsewhere, as the folder
// manifest.archive of its archives.
fs.writeFileSync(path.join(out, 'README.txt'), `To serve this site, from the folder that holds it: python3 -m http.server --bind 127.0.0.1 -d ${manifest.archive}
Any static server will do; for the browser to keep the site for offline use, it must come from localhost (as here) or https.
Then open http://127.0.0.1:8000/ in a browser.
`);

// Last, as it lists and hashes every other file.
const {cache, files} = fillServiceWorker(out);
const count = (l) => titles.get(l).size;
console.log(`site: ${manifest.programs.length} programs, ${count('en')} pages in English and ${count('zh-CN')} in Chinese, ${files.length + 1} files in ${out} (cache ${cache})`);
