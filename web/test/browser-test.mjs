// What a person sees of the site, in headless Chromium:
//
//   node browser-test.mjs --site <dir> --shots <dir> [--chromium <path>]
//                         --archive <dir>/numeric-suite-<version>-web [--cmake <path>]
//                         --labels <labels.md> --golden <program>=<golden>=<plain golden> ...
//
// Serves the site on 127.0.0.1, opens it in Debian's chromium through
// puppeteer-core, presses Run all from the keyboard, and checks each program's two panes
// against its golden reports, the marked lines and numbers against the
// ones that differ, and the downloaded bytes; the right digits of every
// number its truth files judge (beside the goldens: a span each, its counts,
// its digits of each kind, each line's count), under either choice of the
// program's switch; the legend, the three kinds apart without colour (on
// screen, in print, in forced colours) and the popup of a number, by
// keyboard and by pointer; that the page's main thread
// kept running while the workers did; that every request went to the site
// (a trap proxy catches any other) and none failed; that the console shows
// no error; that every link and anchor of every page resolves; and that
// the page needs no sideways scrolling at 390 px. As a reading instrument:
// the two panes scroll together; Next difference (and the keys n, p) visits
// each differing line in turn with its position; the filter shows exactly
// the differing lines, numbered; a re-run keeps both panes' places and the
// focus on its button (on Run all after Run all); every button has its own
// name; no number is clipped at 1280 or 390 px, nor covered by its line's
// count; every text at AA contrast
// and the marks of a differing line at 3:1; each Chinese label glossed from
// the table --labels (docs/labels.md), and the switch hides them; both
// downloads (the GBK bytes, the UTF-8 copy); every heading links to itself,
// each program's page to its experiment and back, the pages' report blocks
// fit and a formula that scrolls shows it. In both languages: the first
// visit follows the browser's language and a choice is remembered; the
// switch changes every marked text of the front page and sets the
// document's language; the Chinese page shows no English glosses, runs and
// reports in Chinese, and its text is drawn in a CJK font (as Chromium
// reports it through the DevTools protocol); every page of both languages
// is visited and each links to its counterpart. Screenshots at 1280 and
// 390 px go to --shots. Delivery: no module of the site holds a DWARF
// section (.debug_*), their total size and the bytes of a first load and
// of Run all are logged; Chromium finds the page installable; the service
// worker's copy holds every file of the site, and with the server stopped
// the page opens again and Run all gives the same reports, every response
// from the worker; after a rebuild that changes one file the visit after
// the one that finds it gets the new file, and the old copy is gone; the
// archives --archive (.tar.gz, .zip) unpack into exactly the site's files.
// Exit status 1 on any failure.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {fillServiceWorker, siteFiles} from './site-cache.mjs';

const argv = process.argv.slice(2);
const opt = {golden: []};
for (let i = 0; i < argv.length; i += 2) {
  const key = argv[i].replace(/^--/, '');
  if (key === 'golden') opt.golden.push(argv[i + 1]);
  else opt[key] = argv[i + 1];
}
const goldens = opt.golden.map((g) => {
  const [name, extended, double] = g.split('=');
  return {name, extended: fs.readFileSync(extended), double: fs.readFileSync(double),
    truth: {extended: judged(extended), double: judged(double)}};
});
const gbk = new TextDecoder('gbk');
// The table of labels (docs/labels.md): [{label, english}].
const labels = [...fs.readFileSync(opt.labels, 'utf8').matchAll(/^\| ([^|]*\p{Script=Han}[^|]*?) \| ([^|]+?) \|$/gmu)]
  .map((m) => ({label: m[1], english: m[2]}));

// The judged numbers of a truth file (beside its golden): the rows up to
// [derived] whose right_exact is not '-'.
function judged(golden) {
  const file = golden.replace(/\.golden$/, '.truth');
  const rows = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (/^\s*\[/.test(line)) break;
    if (/^\s*(#|$)/.test(line)) continue;
    const [id, ln, col, printed, rightExact, rightAnswer, , , exact, answer] = line.trim().split(/\s+/);
    if (rightExact === '-') continue;
    rows.push({id, line: Number(ln), col: Number(col), printed, rightExact: Number(rightExact),
      rightAnswer: rightAnswer === '-' ? null : Number(rightAnswer), exact, answer: answer === '-' ? null : answer});
  }
  return rows;
}

// Whether `shown` is `full` (a truth to 40 digits) to 20 significant
// digits: 20 of them, within half a unit of the 20th.
function to20(shown, full) {
  const parse = (s) => {
    const m = /^([-+]?)(\d)\.(\d*)E([-+]\d+)$/.exec(s ?? '');
    return m && {m: BigInt(`${m[1]}${m[2]}${m[3]}`), e: Number(m[4]) - m[3].length, lead: Number(m[4]), n: 1 + m[3].length};
  };
  const a = parse(shown);
  const b = parse(full);
  if (!a || !b || a.n !== 20) return false;
  const low = Math.min(a.e, b.e);
  const diff = a.m * 10n ** BigInt(a.e - low) - b.m * 10n ** BigInt(b.e - low);
  const unit = 10n ** BigInt(b.lead - 19 - low);
  return 2n * (diff < 0n ? -diff : diff) <= unit;
}

const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
  return ok;
};

// Chromium: --chromium, $CHROMIUM, or the first of the usual names on PATH.
function findChromium() {
  if (opt.chromium) return opt.chromium;
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const f = path.join(dir, name);
      if (fs.existsSync(f)) return f;
    }
  }
  throw new Error('chromium not found: install it (Debian: chromium) or set CHROMIUM');
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.json': 'application/json',
  '.truth': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// The site's static server; every request it answers is logged with the
// bytes of its body. `root` is the tree it serves (a rebuilt copy later).
const served = [];
const site = path.resolve(opt.site);
let root = site;
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  let file = path.join(root, decodeURIComponent(url.pathname));
  if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
  let status = 200;
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) status = 404;
  const bytes = status === 200 ? fs.statSync(file).size : 0;
  served.push({url: url.pathname, status, bytes});
  if (status !== 200) {
    res.writeHead(status).end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream'});
  fs.createReadStream(file).pipe(res);
});
const servedBytes = () => served.reduce((n, r) => n + r.bytes, 0);

// Every module the site ships, without DWARF sections (custom sections
// named .debug_*), and their total size.
const sectionsOf = (bytes) => {
  const names = [];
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
    const id = bytes[i++];
    const end = leb() + i;
    if (id === 0) {
      const n = leb();
      names.push(bytes.subarray(i, i + n).toString('latin1'));
    }
    i = end;
  }
  return names;
};
const modules = siteFiles(site).filter((f) => f.endsWith('.wasm'));
let moduleBytes = 0;
for (const m of modules) {
  const bytes = fs.readFileSync(path.join(site, m));
  moduleBytes += bytes.length;
  const debug = sectionsOf(bytes).filter((n) => n.startsWith('.debug_'));
  check(debug.length === 0, `${m}: ${bytes.length} bytes with the sections ${debug.join(', ')}`);
}
check(modules.length === 2 * goldens.length, `${modules.length} modules in the site, not two per program`);

// The browser's proxy for everything but the loopback addresses, so that
// nothing leaves the machine. What reaches it is the browser's own traffic
// (updates, sign-in), counted but not judged: the page's and its workers'
// requests are each checked below.
const escaped = [];
const trap = http.createServer((req, res) => {
  escaped.push(req.url);
  res.writeHead(403).end();
});
trap.on('connect', (req, socket) => {
  escaped.push(`CONNECT ${req.url}`);
  socket.destroy();
});

const listen = (s) => new Promise((resolve) => s.listen(0, '127.0.0.1', () => resolve(s.address().port)));
const port = await listen(server);
const stopServer = () => new Promise((resolve) => {
  server.close(resolve);
  server.closeAllConnections();
});
const trapPort = await listen(trap);
const origin = `http://127.0.0.1:${port}`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numeric-web-'));
const downloadDir = path.join(profile, 'downloads');
fs.mkdirSync(downloadDir);
fs.mkdirSync(opt.shots, {recursive: true});

const args = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  `--user-data-dir=${profile}`,
  `--proxy-server=http://127.0.0.1:${trapPort}`,
  '--hide-scrollbars',
  '--no-default-browser-check',
  '--disable-default-apps',
  '--disable-extensions',
  '--disable-domain-reliability',
  '--disable-client-side-phishing-detection',
  '--disable-features=NetworkTimeServiceQuerying,OptimizationHints,MediaRouter,Translate',
  '--no-pings',
  '--lang=en-US',
  'about:blank',
];
// Chromium's sandbox refuses to start as root.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const browser = await puppeteer.launch({
  executablePath: findChromium(),
  headless: false, // --headless is in args, as Debian's chromium takes it
  ignoreDefaultArgs: true,
  pipe: true,
  args,
  protocolTimeout: 600000,
});

const cleanup = async () => {
  await browser.close().catch(() => {});
  if (server.listening) await stopServer();
  trap.close();
  fs.rmSync(profile, {recursive: true, force: true});
};

// The fonts Chromium draws the text of the first `selector` in, and
// whether one is a CJK face, through the DevTools protocol.
async function cjkFonts(page, selector) {
  const cdp = await page.createCDPSession();
  try {
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const {root} = await cdp.send('DOM.getDocument', {depth: -1});
    const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector});
    if (!nodeId) return {cjk: false, names: `nothing (no ${selector})`};
    const {fonts} = await cdp.send('CSS.getPlatformFontsForNode', {nodeId});
    const names = fonts.map((f) => `${f.familyName} (${f.glyphCount})`).join(', ');
    return {cjk: fonts.some((f) => /CJK|Han|WenQuanYi|Hei|Song|Ming|Kai|PingFang|YaHei/i.test(f.familyName)), names};
  } finally {
    await cdp.detach();
  }
}

// The lines whose count, in its column right of the text, covers the
// line's own text (its first row, where the count stands), in every pane
// that shows a report: each pane measured in view.
async function countOverlaps(p) {
  return p.evaluate(async () => {
    const out = [];
    for (const el of document.querySelectorAll('pre[data-report]')) {
      if (!el.querySelector('.ln[data-count]')) continue;
      el.scrollIntoView({block: 'nearest'});
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      for (const ln of el.querySelectorAll('.ln[data-count]')) {
        const after = getComputedStyle(ln, '::after');
        if (after.position !== 'absolute') continue;
        const box = ln.getBoundingClientRect();
        const at = box.left + parseFloat(after.left);
        const range = document.createRange();
        range.selectNodeContents(ln);
        const firstRow = [...range.getClientRects()].filter((r) => r.width > 0 && Math.abs(r.top - box.top) < 2);
        const end = Math.max(...firstRow.map((r) => r.right));
        if (end > at + 0.5) out.push(`${el.dataset.report} (${el.dataset.arithmetic}) line ${ln.dataset.n}: its text ends at ${end.toFixed(0)}, its count begins at ${at.toFixed(0)}`);
      }
    }
    return out;
  });
}

// The front page in both languages, in browser contexts of their own (so
// that neither their storage nor their runs touch the main page's).
async function languageChecks() {
  // The first visit: zh* gives Chinese, anything else English.
  for (const [browserLang, want] of [['zh-CN', 'zh-CN'], ['zh-TW', 'zh-CN'], ['zh', 'zh-CN'], ['zh-Hant-HK', 'zh-CN'], ['en-GB', 'en'], ['fr-FR', 'en'], ['', 'en']]) {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    await p.evaluateOnNewDocument((l) => Object.defineProperty(navigator, 'language', {get: () => l}), browserLang);
    await p.goto(`${origin}/index.html`, {waitUntil: 'networkidle0'});
    const got = await p.evaluate(() => ({lang: document.documentElement.lang, h1: document.querySelector('h1').textContent}));
    check(got.lang === want && /\p{Script=Han}/u.test(got.h1) === (want === 'zh-CN'),
      `a first visit with the browser in ${JSON.stringify(browserLang)} shows ${got.lang} ("${got.h1}"), not ${want}`);
    await context.close();
  }

  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  const errors = [];
  p.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  p.on('pageerror', (e) => errors.push(String(e)));
  await p.setViewport({width: 1280, height: 900});
  await p.goto(`${origin}/index.html`, {waitUntil: 'networkidle0'});
  // Every marked element: its text and its translated attributes.
  // Each is numbered once, so that the lists before and after compare
  // element by element.
  const marked = () => p.evaluate(() => [...document.querySelectorAll('[data-i18n], [data-i18n-attr], [data-i18n-href]')].map((el) => ({
    n: (el.dataset.testN ??= String(window.testN = (window.testN ?? 0) + 1)),
    key: el.dataset.i18n ?? el.dataset.i18nAttr ?? el.dataset.i18nHref,
    where: el.closest('[id]')?.id ?? el.tagName,
    text: el.dataset.i18n ? el.textContent : '',
    attrs: (el.dataset.i18nAttr ?? '').split(';').filter(Boolean).map((a) => el.getAttribute(a.split(':')[0])).join('|') +
      (el.dataset.i18nHref ? el.getAttribute('href') : ''),
  })));
  const before = await marked();
  check(await p.evaluate(() => document.documentElement.lang) === 'en', 'the front page does not start in English');
  check(before.length > 20 * goldens.length, `only ${before.length} marked elements on the front page`);
  check(before.every((m) => m.text.trim() || m.attrs), `marked elements without text: ${before.filter((m) => !m.text.trim() && !m.attrs).map((m) => m.key).slice(0, 5)}`);
  await p.click('button[data-lang-switch]');
  const after = await marked();
  const byN = (list) => new Map(list.map((m) => [m.n, m]));
  const afterN = byN(after);
  const same = before.filter((m) => afterN.get(m.n)?.text === m.text && afterN.get(m.n)?.attrs === m.attrs);
  check(after.length === before.length && same.length === 0,
    `the switch left ${same.length} marked elements unchanged: ${same.slice(0, 6).map((m) => `${m.key} in ${m.where}: "${m.text || m.attrs}"`).join('; ')}`);
  const state = await p.evaluate(() => ({lang: document.documentElement.lang, title: document.title,
    kept: Object.values(localStorage).join(' ')}));
  check(state.lang === 'zh-CN' && /\p{Script=Han}/u.test(state.title), `after the switch the document is ${state.lang}, titled "${state.title}"`);
  const h1 = await cjkFonts(p, 'h1');
  check(h1.cjk, `the Chinese heading is drawn in ${h1.names}, no CJK font`);
  const intro = await cjkFonts(p, 'p.intro');
  check(intro.cjk, `the Chinese introduction is drawn in ${intro.names}, no CJK font`);
  // Remembered: a new visit in the same browser stays Chinese.
  await p.goto(`${origin}/index.html`, {waitUntil: 'networkidle0'});
  check(await p.evaluate(() => document.documentElement.lang) === 'zh-CN', 'the choice of Chinese is not remembered by the next visit');
  const inChinese = await marked();
  // A run in Chinese: its status and summary in Chinese, no English gloss
  // beside the labels and no switch for them.
  const name = goldens.find((g) => g.name === 'interp_error')?.name ?? goldens[0].name;
  await p.click(`button[data-run="${name}"]`);
  await p.waitForFunction((n) => document.querySelector(`pre[data-report="${n}"][data-arithmetic="double"]`).dataset.state === 'done',
    {timeout: 120000}, name);
  const run = await p.evaluate((n) => ({
    status: document.querySelector(`[data-status="${n}"]`).textContent,
    summary: document.querySelector(`[data-summary="${n}"]`).textContent,
    time: document.querySelector(`[data-time="${n}"]`).textContent,
    glosses: [...document.querySelectorAll('.gloss')].filter((g) => g.getClientRects().length).length,
    glossSwitch: document.querySelector('input[data-glosses]').getClientRects().length,
    han: /\p{Script=Han}/u.test(document.querySelector(`pre[data-report="${n}"]`).textContent),
  }), name);
  check(/\p{Script=Han}/u.test(run.status + run.summary + run.time) && !/[a-z]{4}/.test(run.status + run.summary),
    `${name} run in Chinese: status "${run.status}", summary "${run.summary}", time "${run.time}"`);
  check(run.glosses === 0 && run.glossSwitch === 0, `the Chinese page shows ${run.glosses} English glosses and ${run.glossSwitch ? 'a' : 'no'} switch for them`);
  check(run.han, `${name}'s report lost its Chinese labels`);
  const covered = await countOverlaps(p);
  check(covered.length === 0, `in Chinese, counts cover their lines: ${covered.slice(0, 3).join('; ')}${covered.length > 3 ? ` and ${covered.length - 3} more` : ''}`);
  await p.evaluate(() => document.querySelectorAll('pre[data-report]').forEach((e) => e.scrollTo(0, 0)));
  for (const width of [1280, 390]) {
    await p.setViewport({width, height: width < 600 ? 844 : 900});
    const wide = await p.evaluate(() => document.documentElement.scrollWidth);
    check(wide <= width, `the Chinese front page is ${wide} px wide at ${width} px`);
    await p.evaluate(() => window.scrollTo(0, 0));
    await p.screenshot({path: path.join(opt.shots, `zh-index-${width}.png`)});
    await p.evaluate((n) => document.getElementById(n).scrollIntoView(), name);
    await p.screenshot({path: path.join(opt.shots, `zh-index-${name}-${width}.png`)});
  }
  // And back: the glosses return with English.
  await p.setViewport({width: 1280, height: 900});
  await p.click('button[data-lang-switch]');
  const back = await p.evaluate(() => ({lang: document.documentElement.lang,
    glosses: [...document.querySelectorAll('.gloss')].filter((g) => g.getClientRects().length).length}));
  check(back.lang === 'en' && back.glosses > 0, `switched back, the page is ${back.lang} with ${back.glosses} glosses shown`);
  // The same texts as at first, but for the program that ran.
  const againN = byN(await marked());
  const changed = before.map((m, i) => ({...m, n: inChinese[i].n})).filter((m) => againN.has(m.n) && !m.where.startsWith(name) &&
    (againN.get(m.n).text !== m.text || againN.get(m.n).attrs !== m.attrs));
  check(changed.length === 0, `switched back, ${changed.length} texts differ from the first English: ${changed.slice(0, 4).map((m) => m.key)}`);
  check(errors.length === 0, `console errors in the language checks: ${errors.join(' | ')}`);
  await context.close();
}

try {
  const page = await browser.newPage();
  page.setDefaultTimeout(600000);
  const consoleErrors = [];
  const failedRequests = [];
  const workers = [];
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => failedRequests.push(`${r.url()}: ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    if (r.status() >= 400) failedRequests.push(`${r.url()}: HTTP ${r.status()}`);
  });
  page.on('workercreated', (w) => workers.push(w.url()));
  const pageRequests = [];
  page.on('request', (r) => pageRequests.push(r.url()));

  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloadDir, eventsEnabled: true});
  const finished = new Map();
  cdp.on('Browser.downloadWillBegin', (e) => finished.set(e.guid, {name: e.suggestedFilename}));
  cdp.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed' || e.state === 'canceled') finished.get(e.guid).state = e.state;
  });

  await page.setViewport({width: 1280, height: 900});
  await page.goto(`${origin}/index.html`, {waitUntil: 'networkidle0'});
  // The first load: the page and, in the background, the service worker's
  // copy of the whole site, after which the worker controls the page.
  const cacheName = await page.evaluate(async () => {
    const deadline = Date.now() + 60000;
    while (!navigator.serviceWorker?.controller && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    return (await caches.keys()).filter((k) => k.startsWith('numeric-suite-'));
  });
  check(await page.evaluate(() => Boolean(navigator.serviceWorker?.controller)), 'no service worker controls the page a minute after the first load');
  const firstLoad = {bytes: servedBytes(), requests: served.length};
  const installability = await page.createCDPSession();
  const {installabilityErrors} = await installability.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
  const appManifest = await installability.send('Page.getAppManifest');
  check(appManifest.errors.length === 0 && appManifest.url === `${origin}/manifest.webmanifest`,
    `the manifest ${appManifest.url}: ${JSON.stringify(appManifest.errors)}`);
  await installability.detach();

  // The main thread's longest pause while the seven run: a timer that
  // should fire every 20 ms.
  await page.evaluate(() => {
    window.heartbeat = {last: performance.now(), worst: 0};
    setInterval(() => {
      const now = performance.now();
      window.heartbeat.worst = Math.max(window.heartbeat.worst, now - window.heartbeat.last);
      window.heartbeat.last = now;
    }, 20);
  });
  const start = Date.now();
  // Run all from the keyboard, as someone without a mouse would: Tab
  // until it has the focus, which must show, then Enter.
  let focused = null;
  for (let i = 0; i < 10 && !focused?.runAll; i++) {
    await page.keyboard.press('Tab');
    focused = await page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return {runAll: e.matches('[data-run-all]'), outline: style.outlineStyle, width: parseFloat(style.outlineWidth)};
    });
  }
  check(focused?.runAll, 'Tab does not reach Run all');
  check(focused?.outline !== 'none' && focused?.width > 0, `Run all shows no focus (outline ${focused?.outline})`);
  if (focused?.runAll) await page.keyboard.press('Enter');
  else await page.click('[data-run-all]');
  await page.waitForFunction(
    () => [...document.querySelectorAll('pre[data-report]')].every((p) => p.dataset.state === 'done' || p.dataset.state === 'error'),
    {polling: 250, timeout: 180000});
  const allSeconds = (Date.now() - start) / 1000;
  const runAllBytes = servedBytes() - firstLoad.bytes;
  check(runAllBytes === 0, `Run all after the first load fetched ${runAllBytes} bytes from the server, not the service worker's copy`);
  check(await page.evaluate(() => document.activeElement?.matches('[data-run-all]')),
    'after Run all the focus is not on Run all');
  const worstPause = await page.evaluate(() => window.heartbeat.worst);

  const times = [];
  for (const g of goldens) {
    const shown = await page.evaluate((name) => {
      const pane = (a) => document.querySelector(`pre[data-report="${name}"][data-arithmetic="${a}"]`);
      // The double pane line by line: its text, whether it holds a <mark>,
      // and the places of the characters set in <strong>.
      const lines = [{text: '', marked: false, strong: []}];
      const walk = (node, marked, strong) => {
        for (const n of node.childNodes) {
          if (n.nodeType === Node.TEXT_NODE) {
            for (const ch of n.data) {
              if (ch === '\n') lines.push({text: '', marked: false, strong: []});
              else {
                const l = lines[lines.length - 1];
                if (strong) l.strong.push(l.text.length);
                l.text += ch;
                l.marked ||= marked;
              }
            }
          } else {
            const isMark = n.nodeName === 'MARK';
            if (isMark) lines[lines.length - 1].marked = true;
            walk(n, marked || isMark, strong || n.nodeName === 'STRONG');
          }
        }
      };
      walk(pane('double'), false, false);
      const time = (a) => document.querySelector(`[data-time="${name}"][data-arithmetic="${a}"]`).textContent;
      return {
        extended: pane('extended').textContent,
        extendedState: pane('extended').dataset.state,
        extendedMarks: pane('extended').querySelectorAll('mark').length,
        double: pane('double').textContent,
        doubleState: pane('double').dataset.state,
        lines,
        times: {extended: time('extended'), double: time('double')},
      };
    }, g.name);
    times.push({name: g.name, ...shown.times});
    const want = {extended: gbk.decode(g.extended), double: gbk.decode(g.double)};
    check(shown.extendedState === 'done' && shown.doubleState === 'done', `${g.name}: the panes are not done`);
    check(shown.extended === want.extended, `${g.name}: the 64-bit-significand pane is not the golden report`);
    check(shown.double === want.double, `${g.name}: the plain-double pane is not the plain-double golden report`);
    check(shown.extendedMarks === 0, `${g.name}: the reference pane holds marks`);
    const refLines = want.extended.split('\n');
    shown.lines.forEach((l, i) => {
      const end = i === shown.lines.length - 1 && l.text === '';
      const differs = !end && l.text !== refLines[i];
      check(l.marked === differs, `${g.name}: line ${i + 1} of the plain-double pane ${differs ? 'differs but is not marked' : 'is marked but the same'}`);
      if (differs && refLines[i] !== undefined && refLines[i].length === l.text.length) {
        // Each differing character is set apart, and each stretch set apart
        // starts at a differing character and runs to the end of the
        // number's significand (or exponent): not a digit or point after it.
        const places = [...l.text].map((c, k) => (c !== refLines[i][k] ? k : -1)).filter((k) => k >= 0);
        const strong = new Set(l.strong);
        check(places.every((k) => strong.has(k)), `${g.name}: line ${i + 1}: characters ${places} differ, ${l.strong} set apart`);
        for (const k of l.strong) {
          if (!strong.has(k - 1)) check(places.includes(k), `${g.name}: line ${i + 1}: a mark starts at ${k}, an equal character`);
          if (!strong.has(k + 1) && /\d/.test(l.text[k])) {
            check(!/[\d.]/.test(l.text[k + 1] ?? ''), `${g.name}: line ${i + 1}: a mark ends at ${k}, inside a number`);
          }
        }
      }
    });
  }

  // The right digits. In the page: each pane's judged spans with the line
  // and column they start at, their counts and the digits of each kind,
  // and each line's count beside it (generated content, not pane text).
  await page.evaluate(() => {
    window.inspectPane = (name, a) => {
      const pane = document.querySelector(`pre[data-report="${name}"][data-arithmetic="${a}"]`);
      const nums = [];
      const counts = new Map();
      let line = 1;
      let col = 1;
      const walk = (node, num) => {
        for (const n of node.childNodes) {
          if (n.nodeType === Node.TEXT_NODE) {
            for (const ch of n.data) {
              if (ch === '\n') {
                line++;
                col = 1;
              } else {
                if (num) {
                  const kind = n.parentElement.closest('.d-right, .d-other, .d-wrong')?.className.slice(2);
                  if (kind && /\d/.test(ch)) num.kinds[kind]++;
                }
                col++;
              }
            }
          } else {
            let inner = num;
            if (n.matches('[data-num]')) {
              inner = {line, col, text: n.textContent, rightAnswer: n.dataset.rightAnswer, rightExact: n.dataset.rightExact,
                tabIndex: n.tabIndex, kinds: {right: 0, other: 0, wrong: 0}};
              nums.push(inner);
            }
            if (n.matches('.ln[data-count]')) {
              const c = getComputedStyle(n, '::after').content;
              counts.set(line, c.startsWith('"') ? JSON.parse(c) : c);
            }
            walk(n, inner);
          }
        }
      };
      walk(pane, null);
      return {nums, counts: [...counts]};
    };
  });
  const digitsOf = (printed) => printed.replace(/E.*$/, '').replace(/\D/g, '').replace(/^0+(?=\d)/, '').length;
  const range = (vs) => (vs.some((v) => v === null) ? null : Math.min(...vs) === Math.max(...vs) ? `${vs[0]}` : `${Math.min(...vs)}–${Math.max(...vs)}`);
  // Checks one pane against its truth file, the counts referring to `refer`.
  const checkPane = async (g, a, refer) => {
    const {nums, counts} = await page.evaluate((n, x) => window.inspectPane(n, x), g.name, a);
    const at = (r) => `${g.name} (${a}, ${refer}) ${r.id} at ${r.line}:${r.col}`;
    const spans = new Map(nums.map((n) => [`${n.line}:${n.col}`, n]));
    const rows = g.truth[a];
    check(nums.length === rows.length, `${g.name} (${a}): ${nums.length} number spans, ${rows.length} judged numbers in the truth file`);
    for (const r of rows) {
      const n = spans.get(`${r.line}:${r.col}`);
      if (!check(n, `${at(r)}: no span`)) continue;
      check(n.text === r.printed, `${at(r)}: the span holds ${n.text}, not ${r.printed}`);
      check(n.rightAnswer === (r.rightAnswer === null ? '' : String(r.rightAnswer)) && n.rightExact === String(r.rightExact),
        `${at(r)}: the span counts ${n.rightAnswer}/${n.rightExact}, the file ${r.rightAnswer}/${r.rightExact}`);
      // The digits of each kind: right by the truth referred to, right
      // only by the other, wrong.
      const digits = digitsOf(r.printed);
      const [first, second] = refer === 'answer' ? [r.rightAnswer ?? 0, r.rightExact] : [r.rightExact, r.rightAnswer ?? 0];
      const want = {right: Math.min(first, digits), other: Math.max(0, Math.min(second, digits) - first)};
      want.wrong = digits - want.right - want.other;
      check(JSON.stringify(n.kinds) === JSON.stringify(want), `${at(r)}: digits ${JSON.stringify(n.kinds)}, want ${JSON.stringify(want)}`);
    }
    // One stop of the Tab key per pane.
    check(nums.filter((n) => n.tabIndex === 0).length === (nums.length ? 1 : 0), `${g.name} (${a}): not one number in the Tab order`);
    // Each line's count, beside the lines that hold judged numbers alone.
    const byLine = new Map();
    for (const r of rows) byLine.set(r.line, [...(byLine.get(r.line) ?? []), r]);
    check(counts.length === byLine.size, `${g.name} (${a}): ${counts.length} lines with a count, ${byLine.size} with judged numbers`);
    for (const [line, c] of counts) {
      const rs = byLine.get(line) ?? [];
      const ra = range(rs.map((r) => r.rightAnswer));
      const re = range(rs.map((r) => r.rightExact));
      const want = refer === 'answer' ? `${ra === null ? 'no answer' : `right ${ra}`} · exact ${re}`
        : `right ${re} · ${ra === null ? 'no answer' : `answer ${ra}`}`;
      check(c === want, `${g.name} (${a}, ${refer}): line ${line} counts "${c}", want "${want}"`);
    }
  };
  for (const g of goldens) for (const a of ['extended', 'double']) await checkPane(g, a, 'answer');

  // The legend beside each pair of panes, in one line at 1280 px, and the
  // three kinds of digit apart by more than colour: on screen, in print and
  // in forced colours.
  const legends = await page.evaluate(() => [...document.querySelectorAll('[data-legend]')].map((l) => {
    const lh = parseFloat(getComputedStyle(l).lineHeight);
    return {name: l.dataset.legend, text: l.textContent.replace(/\s+/g, ' '), oneLine: l.getBoundingClientRect().height < 1.6 * lh};
  }));
  check(legends.length === goldens.length, `${legends.length} legends for ${goldens.length} programs`);
  for (const l of legends) {
    check(/right/.test(l.text) && /right only against the exact computation/.test(l.text) && /wrong/.test(l.text), `${l.name}: the legend reads "${l.text}"`);
    check(l.oneLine, `${l.name}: the legend takes more than one line at 1280 px`);
  }
  const kindStyles = () => page.evaluate(() => ['right', 'other', 'wrong'].map((k) => {
    const s = getComputedStyle(document.querySelector(`pre[data-report] .d-${k}`));
    return [s.fontWeight, s.fontStyle, s.textDecorationLine, s.textDecorationStyle].join(' ');
  }));
  const media = await page.createCDPSession();
  for (const [what, emulated] of [
    ['on screen', {media: ''}],
    ['in print', {media: 'print'}],
    ['in forced colours', {media: '', features: [{name: 'forced-colors', value: 'active'}]}],
  ]) {
    await media.send('Emulation.setEmulatedMedia', emulated);
    const styles = await kindStyles();
    check(new Set(styles).size === 3, `${what} two kinds of digit look alike but for colour: ${styles.join(' | ')}`);
  }
  check(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours were not emulated');
  await media.send('Emulation.setEmulatedMedia', {media: '', features: []});

  // The switch: to the exact computation and back, from the keyboard;
  // the counts and the styles follow it.
  for (const g of goldens) {
    await page.focus(`input[name="${g.name}-truth"][value="answer"]`);
    await page.keyboard.press('ArrowRight');
    const chosen = await page.evaluate((n) => document.querySelector(`input[name="${n}-truth"]:checked`).value, g.name);
    check(chosen === 'exact', `${g.name}: the arrow key does not choose the exact computation`);
    const refers = (n, to) => [...document.querySelectorAll(`pre[data-report="${n}"]`)].every((p) => p.dataset.refer === to);
    await page.waitForFunction(refers, {timeout: 10000}, g.name, 'exact');
    const legend = await page.evaluate((n) => document.querySelector(`[data-legend="${n}"]`).textContent, g.name);
    check(/right only against the answer/.test(legend), `${g.name}: the legend does not follow the switch`);
    for (const a of ['extended', 'double']) await checkPane(g, a, 'exact');
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(refers, {timeout: 10000}, g.name, 'answer');
  }
  for (const g of goldens) await checkPane(g, 'double', 'answer');

  // The popup: from the keyboard (the pane, then Tab to its first number;
  // the arrows to the next) and on hover; its two truths to 20 digits, and
  // in the double pane the reference pane's value; Escape closes it.
  const tipOf = () => page.evaluate(() => {
    const tip = document.getElementById('num-tip');
    const v = (k) => tip.querySelector(`[data-tip="${k}"]`)?.textContent ?? null;
    const active = document.activeElement;
    return {
      visible: !tip.hidden && tip.getBoundingClientRect().height > 0,
      printed: v('printed'), answer: v('answer'), exact: v('exact computation'), reference: v('reference pane'),
      describes: document.querySelector('[aria-describedby="num-tip"]')?.textContent ?? null,
      focused: active.matches('[data-num]') ? active.textContent : null,
      wide: document.documentElement.scrollWidth,
    };
  });
  const checkTip = (tip, g, a, r, how) => {
    const what = `${g.name} (${a}) ${r.id}, ${how}`;
    if (!check(tip.visible, `${what}: no popup`)) return;
    check(tip.printed === r.printed && tip.describes === r.printed, `${what}: the popup is of ${tip.printed}, described ${tip.describes}`);
    check(to20(tip.exact, r.exact), `${what}: the popup's exact computation ${tip.exact}, the file's ${r.exact}`);
    check(r.answer === null ? tip.answer === 'none' : to20(tip.answer, r.answer), `${what}: the popup's answer ${tip.answer}, the file's ${r.answer}`);
    const ref = g.truth.extended.find((x) => x.id === r.id)?.printed;
    check(a === 'double' ? tip.reference === ref : tip.reference === null, `${what}: the popup's reference value ${tip.reference}`);
  };
  for (const name of ['series_psi', 'jacobi_eigen']) {
    const g = goldens.find((x) => x.name === name);
    if (!g) continue;
    await page.focus(`pre[data-report="${name}"][data-arithmetic="double"]`);
    await page.keyboard.press('Tab');
    let tip = await tipOf();
    check(tip.focused === g.truth.double[0].printed, `${name}: Tab from the pane reaches ${tip.focused}, not its first number`);
    checkTip(tip, g, 'double', g.truth.double[0], 'focused');
    await page.keyboard.press('ArrowRight');
    tip = await tipOf();
    checkTip(tip, g, 'double', g.truth.double[1], 'after the arrow key');
    if (name === 'jacobi_eigen') {
      await page.screenshot({path: path.join(opt.shots, 'popup-1280.png')});
    }
    await page.keyboard.press('Escape');
    check(!(await tipOf()).visible, `${name}: Escape does not close the popup`);
    const r = g.truth.extended[g.truth.extended.length - 1];
    const spans = await page.$$(`pre[data-report="${name}"][data-arithmetic="extended"] [data-num]`);
    await spans[spans.length - 1].hover();
    checkTip(await tipOf(), g, 'extended', r, 'hovered');
    await page.mouse.move(0, 0);
    await page.focus(`button[data-run="${name}"]`);
    check(!(await tipOf()).visible, `${name}: the popup stays after the pointer and the focus left`);
  }

  // Every button's accessible name, each its own: Run and the two steps
  // through the differences named with their program.
  const names = [];
  const walkAx = (n) => {
    if (n.role === 'button') names.push(n.name);
    for (const c of n.children ?? []) walkAx(c);
  };
  walkAx(await page.accessibility.snapshot({interestingOnly: true}));
  check(new Set(names).size === names.length, `buttons share a name: ${names.join(', ')}`);
  for (const want of ['Run all', ...goldens.flatMap((g) => [`Run ${g.name}`, `Next difference of ${g.name}`, `Previous difference of ${g.name}`])]) {
    check(names.includes(want), `no button is named "${want}" (the names: ${names.join(', ')})`);
  }

  // The lines that differ, as the goldens have them (0-based).
  const differing = (g) => {
    const ext = gbk.decode(g.extended).split('\n');
    const dbl = gbk.decode(g.double).split('\n');
    return dbl.map((l, i) => (i === dbl.length - 1 && l === '' ? -1 : l !== ext[i] ? i : -1)).filter((i) => i >= 0);
  };
  // In the page: the line at the top of a pane (its 1-based number).
  await page.evaluate(() => {
    window.paneOf = (name, a) => document.querySelector(`pre[data-report="${name}"][data-arithmetic="${a}"]`);
    window.topOf = (el) => {
      const box = el.getBoundingClientRect();
      const y = box.top + el.clientTop + 1;
      const shown = [...el.children].filter((l) => l.getClientRects().length);
      const l = shown.find((x) => x.getBoundingClientRect().bottom > y);
      return l ? Number(l.dataset.n) : 0;
    };
    window.frames = (n) => new Promise((resolve) => {
      const step = (k) => (k === 0 ? resolve() : requestAnimationFrame(() => step(k - 1)));
      step(n);
    });
  });

  // Scrolling one pane brings the other to the same line, both ways.
  for (const g of goldens) {
    for (const [from, to] of [['double', 'extended'], ['extended', 'double']]) {
      const r = await page.evaluate(async (name, from, to) => {
        const a = paneOf(name, from);
        const b = paneOf(name, to);
        if (a.scrollHeight <= a.clientHeight + 1) return null;
        const line = a.children[Math.floor(a.children.length * (from === 'double' ? 0.6 : 0.3))];
        a.scrollTop = line.offsetTop;
        await frames(4);
        return {from: topOf(a), to: topOf(b)};
      }, g.name, from, to);
      // (A short pane stops short of the line asked for, at its end.)
      if (r) check(r.from > 1 && r.to === r.from, `${g.name}: the ${from} pane scrolled to line ${r.from}, the ${to} pane shows line ${r.to}`);
    }
  }

  // Next difference visits each differing line in turn, in both panes,
  // with its position; the keys n and p step as the buttons do.
  for (const g of goldens) {
    const want = differing(g);
    const r = await page.evaluate(async (name, n) => {
      const next = document.querySelector(`[data-next="${name}"]`);
      const seen = [];
      const inView = (el, line) => {
        const p = el.getBoundingClientRect();
        const l = line.getBoundingClientRect();
        return l.top >= p.top - 1 && l.bottom <= p.bottom + 1;
      };
      for (let k = 0; k < n; k++) {
        next.click();
        const cur = ['double', 'extended'].map((a) => paneOf(name, a).querySelector('.ln.current'));
        seen.push({
          lines: cur.map((c) => (c ? Number(c.dataset.n) - 1 : -1)),
          visible: cur.every((c, i) => c && inView(paneOf(name, ['double', 'extended'][i]), c)),
          position: document.querySelector(`[data-position="${name}"]`).textContent,
        });
      }
      return {seen, text: document.querySelector(`[data-position="${name}"]`).textContent};
    }, g.name, want.length);
    if (want.length === 0) {
      check(r.text === 'no line differs', `${g.name}: the position reads "${r.text}" with no difference`);
      continue;
    }
    // The first wrong step alone is reported.
    r.seen.every((s, k) => {
      const n = failures.length;
      const m = /^difference (\d+) of (\d+)$/.exec(s.position);
      const at = m ? Number(m[1]) - 1 : -1;
      check(m && Number(m[2]) === want.length, `${g.name}: the position reads "${s.position}", ${want.length} lines differ`);
      check(at === k, `${g.name}: step ${k + 1} of Next difference reads "${s.position}"`);
      check(s.lines[0] === want[at] && s.lines[1] === want[at], `${g.name}: difference ${at + 1} is line ${want[at] + 1}, the panes show ${s.lines.map((x) => x + 1)}`);
      check(s.visible, `${g.name}: difference ${at + 1} (line ${want[at] + 1}) is not in view in both panes`);
      return failures.length === n;
    });
    // Now at the last: n wraps to the first, p back to the last.
    await page.focus(`pre[data-report="${g.name}"][data-arithmetic="double"]`);
    await page.keyboard.press('n');
    const afterN = await page.$eval(`[data-position="${g.name}"]`, (e) => e.textContent);
    await page.keyboard.press('p');
    const afterP = await page.$eval(`[data-position="${g.name}"]`, (e) => e.textContent);
    check(afterN === `difference 1 of ${want.length}` && afterP === `difference ${want.length} of ${want.length}`,
      `${g.name}: the keys n and p read "${afterN}" and "${afterP}"`);
  }

  // The filter: only the differing lines, in both panes, with their
  // numbers; the panes' text stays the reports.
  for (const g of goldens) {
    const want = differing(g).map((i) => i + 1);
    await page.click(`input[data-only="${g.name}"]`);
    const r = await page.evaluate((name) => ['double', 'extended'].map((a) => {
      const el = paneOf(name, a);
      const shown = [...el.children].filter((l) => getComputedStyle(l).display !== 'none');
      return {
        lines: shown.map((l) => Number(l.dataset.n)),
        numbered: shown.every((l) => getComputedStyle(l, '::before').content === `"${l.dataset.n}"`),
        text: el.textContent,
      };
    }), g.name);
    for (const [k, a] of ['double', 'extended'].entries()) {
      check(JSON.stringify(r[k].lines) === JSON.stringify(want), `${g.name} (${a}): the filter shows lines ${r[k].lines.slice(0, 12)}…, not the ${want.length} that differ`);
      check(r[k].numbered, `${g.name} (${a}): a filtered line does not show its number`);
      check(r[k].text === gbk.decode(g[a]), `${g.name} (${a}): with the filter the pane's text is not the report`);
    }
    if (g.name === 'iter_solve') {
      await page.evaluate(() => {
        document.querySelector('[data-panes="iter_solve"]').scrollIntoView({block: 'center'});
        return frames(3);
      });
      await page.screenshot({path: path.join(opt.shots, 'iter_solve-only-differing-1280.png')});
    }
    await page.click(`input[data-only="${g.name}"]`);
  }

  // The labels: beside each Chinese label its English from the table, in
  // both panes; the switch hides them all.
  for (const g of goldens) {
    for (const a of ['extended', 'double']) {
      const want = [];
      gbk.decode(g[a]).split('\n').forEach((line, i) => {
        for (const {label, english} of labels) {
          for (let k = line.indexOf(label); k >= 0; k = line.indexOf(label, k + 1)) want.push(`${i + 1}:${english}`);
        }
      });
      const got = await page.evaluate((name, a) => [...paneOf(name, a).querySelectorAll('.gloss')].map((s) => {
        const c = getComputedStyle(s, '::after').content;
        return `${s.closest('.ln').dataset.n}:${c.includes(s.dataset.gloss) ? s.dataset.gloss : `(shows ${c})`}`;
      }), g.name, a);
      check(JSON.stringify(got.sort()) === JSON.stringify(want.sort()), `${g.name} (${a}): glosses ${got.slice(0, 4)}…, want ${want.slice(0, 4)}… (${got.length} of ${want.length})`);
    }
  }
  check(labels.length > 0, 'no labels read from the table');
  await page.click('input[data-glosses]');
  check(await page.evaluate(() => [...document.querySelectorAll('.gloss')].every((s) => getComputedStyle(s).display === 'none')),
    'the switch does not hide the glosses');
  await page.click('input[data-glosses]');

  // Contrast: the marks of a differing line (its sign and its bar) at 3:1
  // against the pane, every text and control at AA (4.5:1, 3:1 when large),
  // the buttons while they work as well.
  const contrast = await page.evaluate(() => {
    const rgb = (c) => (c.match(/[\d.]+/g) ?? []).map(Number);
    const lum = ([r, g, b]) => {
      const f = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
      return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
    };
    const ratio = (a, b) => {
      const [x, y] = [lum(rgb(a)), lum(rgb(b))].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    const ground = (el) => {
      for (let e = el; e; e = e.parentElement) {
        const c = getComputedStyle(e).backgroundColor;
        const v = rgb(c);
        if (v.length === 3 || v[3] > 0) return c;
      }
      return 'rgb(255, 255, 255)';
    };
    const low = [];
    const judge = (el, what, style, need) => {
      const r = ratio(style.color, ground(el));
      const large = parseFloat(style.fontSize) >= 24 || (parseFloat(style.fontSize) >= 18.66 && Number(style.fontWeight) >= 700);
      if (r < (need ?? (large ? 3 : 4.5))) low.push(`${what} ${style.color} on ${ground(el)}: ${r.toFixed(2)}`);
    };
    const seen = new Set();
    for (const el of document.querySelectorAll('body *')) {
      if (!el.getClientRects().length) continue;
      const s = getComputedStyle(el);
      const own = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim());
      const key = `${s.color}|${ground(el)}|${s.fontSize}|${s.fontWeight}`;
      if (own && !seen.has(key)) {
        seen.add(key);
        judge(el, `<${el.localName} class="${el.className}">`, s);
      }
      for (const pseudo of ['::before', '::after']) {
        const p = getComputedStyle(el, pseudo);
        if (p.content === 'none' || p.content === 'normal' || p.content === '""') continue;
        const k = `${pseudo}|${p.color}|${ground(el)}|${p.fontSize}`;
        if (seen.has(k)) continue;
        seen.add(k);
        judge(el, `${el.localName}.${el.className}${pseudo}`, p);
      }
    }
    // A button while it works: no longer disabled, but marked so.
    for (const b of document.querySelectorAll('button')) {
      const was = b.getAttribute('aria-disabled');
      b.setAttribute('aria-disabled', 'true');
      judge(b, `the busy button ${b.textContent}`, getComputedStyle(b));
      if (was === null) b.removeAttribute('aria-disabled');
      else b.setAttribute('aria-disabled', was);
    }
    // The marks of each differing line.
    const marks = [];
    for (const pane of document.querySelectorAll('pre[data-report][data-arithmetic="double"]')) {
      const line = pane.querySelector('.ln.differs');
      if (!line) continue;
      const sign = getComputedStyle(line.querySelector('mark'), '::before');
      const bar = /rgb\([^)]*\)/.exec(getComputedStyle(line).boxShadow)?.[0] ?? '';
      const paneGround = getComputedStyle(pane).backgroundColor;
      marks.push({name: pane.dataset.report, sign: sign.content, signRatio: ratio(sign.color, paneGround), barRatio: bar ? ratio(bar, paneGround) : 0,
        markRatio: ratio(getComputedStyle(line.querySelector('mark')).backgroundColor, paneGround)});
    }
    return {low, marks};
  });
  check(contrast.low.length === 0, `below AA contrast: ${contrast.low.join('; ')}`);
  for (const m of contrast.marks) {
    check(m.sign !== 'none' && m.sign.length > 2 && m.signRatio >= 3, `${m.name}: a differing line's sign ${m.sign} at ${m.signRatio.toFixed(2)}:1 against the pane`);
    check(m.barRatio >= 3, `${m.name}: a differing line's bar at ${m.barRatio.toFixed(2)}:1 against the pane`);
  }
  check(contrast.marks.length === goldens.filter((g) => differing(g).length).length, `${contrast.marks.length} panes with a marked line`);

  // Run from the keyboard: the focus stays on its button, and each pane
  // stays at the line it showed.
  const rerun = goldens.find((g) => g.name === 'iter_solve') ?? goldens[0];
  const before = await page.evaluate(async (name) => {
    const el = paneOf(name, 'double');
    el.scrollIntoView({block: 'center'});
    await frames(2);
    el.scrollTop = el.children[Math.floor(el.children.length / 2)].offsetTop;
    await frames(4);
    return [topOf(paneOf(name, 'extended')), topOf(el)];
  }, rerun.name);
  await page.focus(`button[data-run="${rerun.name}"]`);
  await page.keyboard.press('Enter');
  await page.waitForFunction((name) => paneOf(name, 'double').dataset.state === 'running', {timeout: 10000}, rerun.name).catch(() => {});
  await page.waitForFunction((name) => paneOf(name, 'double').dataset.state === 'done', {timeout: 60000}, rerun.name);
  const after = await page.evaluate(async (name) => {
    await frames(4);
    return {lines: [topOf(paneOf(name, 'extended')), topOf(paneOf(name, 'double'))],
      focus: document.activeElement.matches(`button[data-run="${name}"]`), text: paneOf(name, 'double').textContent};
  }, rerun.name);
  check(after.focus, `after Run ${rerun.name} the focus is not on its button`);
  check(JSON.stringify(after.lines) === JSON.stringify(before), `a re-run moved the panes from lines ${before} to ${after.lines}`);
  check(after.text === gbk.decode(rerun.double), `${rerun.name}: after the re-run the pane is not the report`);

  // The panes as a reader first sees them, for the screenshots.
  await page.evaluate(() => document.querySelectorAll('pre[data-report]').forEach((p) => p.scrollTo(0, 0)));

  // The downloads: each link's file, byte for byte.
  for (const g of goldens) {
    for (const [a, encoding] of [['extended', 'gbk'], ['double', 'gbk'], ['extended', 'utf-8'], ['double', 'utf-8']]) {
      const before = finished.size;
      const link = await page.$(`a[data-download="${g.name}"][data-arithmetic="${a}"][data-encoding="${encoding}"]`);
      const label = await link.evaluate((l) => ({name: l.getAttribute('download'), text: l.parentElement.textContent.replace(/\s+/g, ' ')}));
      const file = `${g.name}${a === 'double' ? '.plain' : ''}.${encoding === 'gbk' ? 'gbk' : 'utf8'}.txt`;
      check(label.name === file && label.text.includes(`${file} (${encoding === 'gbk' ? 'the exact bytes, GBK' : 'a UTF-8 copy'})`),
        `${g.name} (${a}): the ${encoding} download is named ${label.name}, labelled "${label.text}"`);
      // A pane's lines take their height as they come into view: the
      // link is clicked once the page has settled.
      await link.scrollIntoView();
      await page.evaluate(() => frames(3));
      await link.click();
      const deadline = Date.now() + 30000;
      let entry;
      while (Date.now() < deadline) {
        entry = [...finished.values()][before];
        if (entry?.state) break;
        await new Promise((r) => setTimeout(r, 50));
      }
      if (!check(entry?.state === 'completed', `${g.name} (${a}): the download did not complete (${JSON.stringify(entry)})`)) continue;
      const got = fs.readFileSync(path.join(downloadDir, entry.name));
      const want = encoding === 'gbk' ? g[a] : Buffer.from(gbk.decode(g[a]), 'utf8');
      check(Buffer.compare(got, want) === 0, `${g.name} (${a}): the ${encoding} download is not the report's ${encoding === 'gbk' ? 'bytes' : 'text in UTF-8'}`);
    }
  }

  // The whole page, and each section alone (a size one can look at).
  const shots = async (width) => {
    await page.setViewport({width, height: width < 600 ? 844 : 900});
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    check(wide <= width, `at ${width} px the page is ${wide} px wide`);
    // Nothing clipped: no pane scrolls sideways, and every number's box
    // lies within its pane's width (where a line wraps, each of its rows).
    const clipped = await page.evaluate(async () => {
      const out = [];
      for (const el of document.querySelectorAll('pre[data-report]')) {
        const what = `${el.dataset.report} (${el.dataset.arithmetic})`;
        // A pane off screen is not laid out: each is measured in view.
        el.scrollIntoView({block: 'nearest'});
        await frames(2);
        if (el.scrollWidth > el.clientWidth + 1) out.push(`${what}: ${el.scrollWidth} px of text in ${el.clientWidth} px`);
        const box = el.getBoundingClientRect();
        const left = box.left + el.clientLeft - 0.5;
        const right = box.left + el.clientLeft + el.clientWidth + 0.5;
        for (const n of el.querySelectorAll('[data-num]')) {
          for (const r of n.getClientRects()) {
            if (r.left < left || r.right > right) {
              out.push(`${what}: ${n.textContent} at ${r.left.toFixed(0)}–${r.right.toFixed(0)}, the pane ${left.toFixed(0)}–${right.toFixed(0)}`);
              break;
            }
          }
        }
      }
      return out;
    });
    check(clipped.length === 0, `at ${width} px: ${clipped.slice(0, 5).join('; ')}${clipped.length > 5 ? ` and ${clipped.length - 5} more` : ''}`);
    const covered = await countOverlaps(page);
    check(covered.length === 0, `at ${width} px counts cover their lines: ${covered.slice(0, 3).join('; ')}${covered.length > 3 ? ` and ${covered.length - 3} more` : ''}`);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: path.join(opt.shots, `index-${width}-top.png`)});
    await page.screenshot({path: path.join(opt.shots, `index-${width}.png`), fullPage: true});
    for (const g of goldens) {
      // A pane is drawn once it is near the view, as a reader scrolls to
      // it: each shot is of the view, the section at its top (on a phone a
      // second one with the plain-double pane at the top).
      const at = async (sel, file) => {
        await page.evaluate((sel) => {
          document.querySelector(sel).scrollIntoView({block: 'start'});
          return frames(3);
        }, sel);
        await page.screenshot({path: path.join(opt.shots, file)});
      };
      await at(`#${g.name}`, `${g.name}-${width}.png`);
      if (width < 600) await at(`#${g.name} [data-pane="double"]`, `${g.name}-${width}-plain.png`);
    }
  };
  await shots(1280);
  await shots(390);
  // The popup of a number fits a phone's width.
  if (goldens.some((g) => g.name === 'jacobi_eigen')) {
    await page.focus('pre[data-report="jacobi_eigen"][data-arithmetic="double"] [data-num]');
    const tip = await tipOf();
    check(tip.visible && tip.wide <= 390, `at 390 px the popup is not shown within the page (${tip.wide} px wide)`);
    await page.screenshot({path: path.join(opt.shots, 'popup-390.png')});
    await page.keyboard.press('Escape');
  }
  await page.setViewport({width: 1280, height: 900});

  const languageStart = performance.now();
  await languageChecks();
  const languageSeconds = (performance.now() - languageStart) / 1000;

  // Every page: its links and anchors, and no untypeset math.
  const toVisit = ['/index.html'];
  const visited = new Set();
  const pages = new Map(); // path -> ids
  while (toVisit.length) {
    const p = toVisit.shift();
    if (visited.has(p)) continue;
    visited.add(p);
    await page.goto(`${origin}${p}`, {waitUntil: 'networkidle0'});
    const info = await page.evaluate(async () => {
      // Lazy images load once they are near the view.
      for (const img of document.images) {
        img.scrollIntoView();
        await img.decode().catch(() => {});
      }
      window.scrollTo(0, 0);
      const clone = document.body.cloneNode(true);
      clone.querySelectorAll('.katex, code, pre, script').forEach((e) => e.remove());
      return {
        ids: [...document.querySelectorAll('[id]')].map((e) => e.id),
        links: [...document.querySelectorAll('a[href]')].map((a) => a.href).filter((h) => !h.startsWith('blob:')),
        images: [...document.images].map((i) => ({src: i.src, ok: i.complete && i.naturalWidth > 0})),
        rawMath: /\$|\\\(/.test(clone.textContent) ? clone.textContent.match(/.{0,30}(\$|\\\().{0,30}/s)[0] : null,
        wide: document.documentElement.scrollWidth,
        headings: [...document.querySelectorAll('main h2, main h3')].filter((h) => h.id && !h.closest('.pane'))
          .map((h) => ({id: h.closest('section')?.id ?? h.id, anchor: h.querySelector('a.anchor')?.getAttribute('href') ?? null})),
      };
    });
    for (const h of info.headings) check(h.anchor === `#${h.id}`, `${p}: heading #${h.id} has no visible link to itself (${h.anchor})`);
    // Each explanation page is in its folder's language and links to its
    // counterpart; the Chinese text is drawn in a CJK font.
    if (p.startsWith('/docs/')) {
      const zh = p.startsWith('/docs/zh-CN/');
      const twin = zh ? p.replace('/docs/zh-CN/', '/docs/') : p.replace('/docs/', '/docs/zh-CN/');
      const {lang, switchTo} = await page.evaluate(() => ({lang: document.documentElement.lang,
        switchTo: document.querySelector('a[data-lang-switch]')?.href ?? null}));
      check(lang === (zh ? 'zh-CN' : 'en'), `${p}: the document's language is ${lang}`);
      const twinExists = fs.existsSync(path.join(site, twin));
      const home = zh ? '/docs/index.html' : '/docs/zh-CN/index.html';
      check(switchTo === `${origin}${twinExists ? twin : home}`, `${p}: the language switch goes to ${switchTo}, not ${twinExists ? twin : home}`);
      if (zh) {
        await page.evaluate(() => [...document.querySelectorAll('main p, main li, main td')]
          .find((e) => /\p{Script=Han}/u.test(e.textContent))?.setAttribute('data-han', ''));
        const fonts = await cjkFonts(page, '[data-han]');
        check(fonts.cjk, `${p}: its Chinese text is drawn in ${fonts.names}, no CJK font`);
      }
    }
    // The report blocks fit, and a formula that scrolls shows it, at both widths.
    for (const width of p.startsWith('/docs/') ? [1280, 390] : []) {
      await page.setViewport({width, height: width < 600 ? 844 : 900});
      const fit = await page.evaluate(() => ({
        wide: document.documentElement.scrollWidth,
        pre: [...document.querySelectorAll('.doc pre')].filter((e) => e.scrollWidth > e.clientWidth + 1 && e.getClientRects().length).length,
        math: [...document.querySelectorAll('.math-display')].filter((e) => e.scrollWidth > e.clientWidth + 1 &&
          !/local.*local.*scroll.*scroll|local, local, scroll, scroll/.test(getComputedStyle(e).backgroundAttachment)).length,
      }));
      check(fit.wide <= width && fit.pre === 0, `${p}: at ${width} px the page is ${fit.wide} px wide, ${fit.pre} report blocks overflow`);
      check(fit.math === 0, `${p}: at ${width} px ${fit.math} formulas scroll without showing it`);
    }
    await page.setViewport({width: 1280, height: 900});
    // A program's page links to its experiment, and the experiment to it.
    const program = /^\/docs\/(?:zh-CN\/)?(\w+)\.html$/.exec(p)?.[1];
    if (goldens.some((g) => g.name === program)) {
      check(info.links.includes(`${origin}/index.html#${program}`), `${p}: no link to its experiment`);
      if (!p.startsWith('/docs/zh-CN/')) {
        check(pages.get('/index.html')?.links.includes(`${origin}/docs/${program}.html`), `the experiment ${program} does not link to ${p}`);
      }
    }
    pages.set(p, info);
    check(info.rawMath === null, `${p}: raw math in the text: ${info.rawMath}`);
    for (const img of info.images) check(img.ok, `${p}: image ${img.src} did not load`);
    for (const href of info.links) {
      const u = new URL(href);
      if (!check(u.origin === origin, `${p}: link ${href} leaves the site`)) continue;
      if (u.pathname.endsWith('.html')) toVisit.push(u.pathname);
      else {
        const r = await fetch(`${origin}${u.pathname}`);
        check(r.ok, `${p}: link ${href}: HTTP ${r.status}`);
      }
    }
    if (/^\/docs\/(zh-CN\/)?(iter_solve|interp_error)\.html$/.test(p)) {
      const name = p.slice(6, -5).replace('/', '-');
      await page.screenshot({path: path.join(opt.shots, `docs-${name}-1280.png`), fullPage: false});
      await page.setViewport({width: 390, height: 844});
      await page.screenshot({path: path.join(opt.shots, `docs-${name}-390.png`), fullPage: false});
      // The first formula and the report, where a phone cuts them if anything does.
      const math = await page.$('.math-display');
      if (math) await math.screenshot({path: path.join(opt.shots, `docs-${name}-math-390.png`)});
      await page.setViewport({width: 1280, height: 900});
    }
  }
  for (const [p, info] of pages) {
    for (const href of info.links) {
      const u = new URL(href);
      if (!u.hash || u.origin !== origin) continue;
      const target = pages.get(u.pathname);
      check(target?.ids.includes(decodeURIComponent(u.hash.slice(1))), `${p}: anchor ${href} does not resolve`);
    }
  }
  check(visited.size >= 1 + goldens.length, `only ${visited.size} pages reached`);
  for (const g of goldens) {
    for (const p of [`/docs/${g.name}.html`, `/docs/zh-CN/${g.name}.html`]) check(visited.has(p), `${p} was not reached by a link`);
  }
  check(visited.has('/docs/zh-CN/index.html'), 'the Chinese pages\' index was not reached by a link');

  check(workers.length >= 2 * goldens.length, `${workers.length} workers ran, not one per run`);
  check(worstPause < 250, `the main thread paused for ${worstPause.toFixed(0)} ms during the runs`);
  check(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  check(failedRequests.length === 0, `failed requests: ${failedRequests.join(' | ')}`);
  const bad = served.filter((r) => r.status !== 200);
  check(bad.length === 0, `the server answered ${bad.map((r) => `${r.url} ${r.status}`).join(', ')}`);
  const foreign = pageRequests.filter((u) => new URL(u).origin !== origin);
  check(foreign.length === 0, `requests of the page or its workers that left the site: ${foreign.join(', ')}`);
  // Two runs of each program in Run all, and the re-run's two.
  check(pageRequests.filter((u) => u.endsWith('.wasm')).length === 2 * goldens.length + 2, 'the workers\' module requests were not all seen');


  // Offline: the service worker's copy holds every file of the site (all
  // but itself); with the server stopped, the page and a docs page open
  // again from it, at the folder's address too, and Run all runs the seven
  // in both arithmetics to the same bytes, every response from the worker.
  check(cacheName.length === 1, `the site's caches after the first load: ${cacheName.join(', ')}`);
  const cachedFiles = async () => page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  }, cacheName[0]);
  const wantCached = siteFiles(site).filter((f) => f !== 'sw.js');
  const cached = await cachedFiles();
  check(JSON.stringify(cached) === JSON.stringify(wantCached),
    `the offline copy holds ${cached.length} files, the site ${wantCached.length}: ${wantCached.filter((f) => !cached.includes(f)).slice(0, 5)} missing`);
  const responses = [];
  page.on('response', (r) => responses.push({url: r.url(), sw: r.fromServiceWorker()}));
  consoleErrors.length = 0;
  failedRequests.length = 0;
  await stopServer();
  const offlineServed = served.length;
  const runAllAgain = async (what) => {
    await page.click('[data-run-all]');
    await page.waitForFunction(
      () => [...document.querySelectorAll('pre[data-report]')].every((p) => p.dataset.state === 'done' || p.dataset.state === 'error'),
      {polling: 250, timeout: 180000});
    for (const g of goldens) {
      const text = await page.evaluate((n) => ['extended', 'double'].map((a) => paneOf(n, a).textContent), g.name);
      check(text[0] === gbk.decode(g.extended) && text[1] === gbk.decode(g.double), `${what}: ${g.name}'s panes are not its golden reports`);
    }
  };
  await page.goto(`${origin}/docs/index.html`, {waitUntil: 'networkidle0'});
  check(await page.evaluate(() => document.querySelectorAll('main h1').length === 1), 'offline: the pages\' index does not open');
  await page.goto(`${origin}/`, {waitUntil: 'networkidle0'});
  await page.evaluate(() => {
    window.paneOf = (name, a) => document.querySelector(`pre[data-report="${name}"][data-arithmetic="${a}"]`);
  });
  await runAllAgain('offline');
  const notFromWorker = responses.filter((r) => !r.sw).map((r) => r.url);
  check(responses.some((r) => r.url.endsWith('.wasm')) && notFromWorker.length === 0,
    `offline: ${responses.length} responses, not from the service worker: ${notFromWorker.slice(0, 5).join(', ')}`);
  check(responses.filter((r) => r.url.endsWith('.wasm')).length === 2 * goldens.length, 'offline: not every module was fetched');
  check(failedRequests.length === 0, `offline: failed requests: ${failedRequests.join(' | ')}`);
  check(served.length === offlineServed, 'offline: the stopped server answered');

  // A rebuild that changes one file: a copy of the site with style.css
  // changed and sw.js written again, served at the same address. The
  // visit that finds it fetches it in the background and drops the old
  // copy; the next one shows the new file.
  const rebuilt = fs.mkdtempSync(path.join(os.tmpdir(), 'numeric-site-'));
  fs.cpSync(site, rebuilt, {recursive: true});
  const changed = `${fs.readFileSync(path.join(site, 'style.css'), 'utf8')}/* rebuilt */\n`;
  fs.writeFileSync(path.join(rebuilt, 'style.css'), changed);
  const {cache: newCache} = fillServiceWorker(rebuilt);
  check(newCache !== cacheName[0], 'a changed file leaves the cache name as it was');
  root = rebuilt;
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  // Another application's cache on the same origin, which must stay.
  await page.evaluate(() => caches.open('another-application').then((c) => c.put('/elsewhere', new Response('kept'))));
  await page.goto(`${origin}/index.html`, {waitUntil: 'networkidle0'});
  const siteCaches = await page.evaluate(async (want) => {
    const deadline = Date.now() + 60000;
    let keys;
    do {
      await new Promise((r) => setTimeout(r, 100));
      keys = await caches.keys();
    } while (Date.now() < deadline && !(keys.length === 2 && keys.includes(want)));
    return keys.sort();
  }, newCache);
  check(JSON.stringify(siteCaches) === JSON.stringify(['another-application', newCache]),
    `after the rebuild the origin's caches are ${siteCaches.join(', ')}, not another application's and ${newCache}`);
  responses.length = 0;
  await page.goto(`${origin}/index.html`, {waitUntil: 'networkidle0'});
  const style = await page.evaluate(async () => (await fetch('style.css')).text());
  check(style === changed, 'the visit after a rebuild does not get the changed style.css');
  check(responses.find((r) => r.url.endsWith('/style.css'))?.sw === true, 'after the rebuild style.css does not come from the service worker');
  check(consoleErrors.length === 0, `offline and after the rebuild, console errors: ${consoleErrors.join(' | ')}`);
  fs.rmSync(rebuilt, {recursive: true, force: true});

  // The archives unpack, by tar and by CMake's (libarchive's) reader, into
  // the site's folder named as the archive: exactly its files and bytes,
  // in sorted order, all of one date.
  const siteList = siteFiles(site);
  // Its README.txt: three lines, serving the folder the archives unpack into.
  const readme = fs.readFileSync(path.join(site, 'README.txt'), 'utf8').split('\n');
  const serve = `python3 -m http.server --bind 127.0.0.1 -d ${path.basename(opt.archive)}`;
  check(readme.length === 4 && readme[3] === '' && readme[0].endsWith(serve) && readme[2].includes('http://127.0.0.1:8000/'),
    `README.txt does not say how to serve ${path.basename(opt.archive)}: ${readme.join(' | ')}`);
  for (const ext of ['tar.gz', 'zip']) {
    const file = `${opt.archive}.${ext}`;
    const into = fs.mkdtempSync(path.join(os.tmpdir(), 'numeric-archive-'));
    try {
      if (ext === 'tar.gz') execFileSync('tar', ['-xzf', file, '-C', into]);
      else execFileSync(opt.cmake ?? 'cmake', ['-E', 'tar', 'xf', file], {cwd: into});
      const top = fs.readdirSync(into);
      check(JSON.stringify(top) === JSON.stringify([path.basename(opt.archive)]), `${file}: unpacks into ${top.join(', ')}`);
      const dir = path.join(into, path.basename(opt.archive));
      const got = fs.existsSync(dir) ? siteFiles(dir) : [];
      check(JSON.stringify(got) === JSON.stringify(siteList),
        `${file}: ${got.length} files, the site ${siteList.length} (${siteList.filter((f) => !got.includes(f)).slice(0, 3)} missing, ${got.filter((f) => !siteList.includes(f)).slice(0, 3)} more)`);
      const differ = got.filter((f) => siteList.includes(f) && !fs.readFileSync(path.join(dir, f)).equals(fs.readFileSync(path.join(site, f))));
      check(differ.length === 0, `${file}: not the site's bytes: ${differ.slice(0, 5).join(', ')}`);
      const dates = new Set(got.map((f) => fs.statSync(path.join(dir, f)).mtimeMs));
      check(dates.size === 1, `${file}: its files bear ${dates.size} dates`);
    } catch (e) {
      check(false, `${file}: ${e.message}`);
    } finally {
      fs.rmSync(into, {recursive: true, force: true});
    }
    if (ext === 'tar.gz') {
      const names = execFileSync('tar', ['-tzf', file], {encoding: 'utf8'}).trim().split('\n');
      const sorted = [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
      check(JSON.stringify(names) === JSON.stringify(sorted), `${file}: its entries are not in sorted order`);
      // Nothing of the machine that built it: root's, and the modes alone.
      const odd = execFileSync('tar', ['-tvzf', file], {encoding: 'utf8'}).trim().split('\n')
        .filter((l) => !/^(-rw-r--r--|drwxr-xr-x) root\/root /.test(l));
      check(odd.length === 0, `${file}: entries of another owner or mode: ${odd.slice(0, 3).join(' | ')}`);
    }
  }

  const kb = (n) => `${(n / 1000).toFixed(0)} kB`;
  console.log(`${modules.length} modules, ${kb(moduleBytes)}; first load ${kb(firstLoad.bytes)} in ${firstLoad.requests} requests (the whole site, ` +
    `kept offline), then Run all ${kb(runAllBytes)} from the server`);
  console.log(`Run all: ${allSeconds.toFixed(1)} s; the main thread's longest pause ${worstPause.toFixed(0)} ms; ${workers.length} workers`);
  const s = (t) => t.replace('ran in ', '').padStart(9);
  for (const t of times) console.log(`  ${t.name.padEnd(14)} extended ${s(t.extended)}   double ${s(t.double)}`);
  console.log(`${visited.size} pages, ${served.length} requests served, ${escaped.length} of the browser's own stopped at the proxy`);
  console.log(`the two languages' checks of the front page: ${languageSeconds.toFixed(1)} s`);
} catch (e) {
  failures.push(`the test itself failed: ${e.stack ?? e}`);
} finally {
  await cleanup();
}

for (const f of failures) console.log(`FAIL ${f}`);
console.log(failures.length === 0 ? 'web: all checks passed' : `web: ${failures.length} checks failed`);
process.exit(failures.length === 0 ? 0 : 1);
