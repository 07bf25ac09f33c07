// The page's controls: each Run button runs its program in both
// arithmetics, each in a worker of its own, and shows the two reports; the
// plain-double pane marks the lines (and in them the numbers) that differ
// from the reference pane. Every number the truth files judge is a span
// whose digits show which are right, against the answer or (by the
// program's switch) the exact computation, with a count beside each line
// and the two truths on hover or focus. Run all runs the seven one after the
// other, so that each time shown is that of a run alone. The two panes of a
// program scroll together line for line; its differences can be visited in
// turn or shown alone; on the English page each Chinese label has its
// English beside it. Every text the page shows comes from i18n.js's tables.

import {compareReports, digitKinds, lineCount} from './diff.js';
import {lang, say, t} from './i18n.js';

const gbk = new TextDecoder('gbk');
const arithmetics = ['extended', 'double'];
const reports = new Map(); // program -> {extended, double}: decoded text
const truths = new Map(); // program -> promise of {extended, double}: judged numbers
const downloads = new Map(); // anchor -> object URL

const q = (sel) => document.querySelector(sel);
const pre = (p, a) => q(`pre[data-report="${p}"][data-arithmetic="${a}"]`);
const referTo = (p) => q(`input[name="${p}-truth"]:checked`)?.value ?? 'answer';

// One run of one module in a fresh worker; resolves to {stdout, ms}.
function runInWorker(program, arithmetic) {
  return new Promise((resolve, reject) => {
    const worker = new Worker('worker.js', {type: 'module'});
    const done = (f) => (v) => {
      worker.terminate();
      f(v);
    };
    worker.onmessage = done(({data}) => {
      if (data.error) reject(new Error(data.error));
      else if (data.code !== 0) reject(new Error(`exit status ${data.code}: ${new TextDecoder().decode(data.stderr)}`));
      else resolve(data);
    });
    worker.onerror = done((e) => reject(new Error(e.message || 'the worker failed')));
    worker.postMessage({program, arithmetic});
  });
}

function truthOf(program) {
  if (!truths.has(program)) {
    truths.set(program, fetch(`truth/${program}.json`).then((r) => {
      if (!r.ok) throw new Error(`truth/${program}.json: HTTP ${r.status}`);
      return r.json();
    }));
  }
  return truths.get(program);
}

// The English of each Chinese label (the table docs/labels.md), longest
// first so that a label inside another is not glossed twice.
const labels = JSON.parse(q('#labels')?.textContent ?? '[]').sort((a, b) => b.label.length - a.label.length);

// Where a line's labels end: position -> English.
function glossesOf(line) {
  const at = new Map();
  const taken = new Array(line.length).fill(false);
  for (const {label, english} of labels) {
    for (let i = line.indexOf(label); i >= 0; i = line.indexOf(label, i + label.length)) {
      if (taken.slice(i, i + label.length).some(Boolean)) continue;
      taken.fill(true, i, i + label.length);
      at.set(i + label.length, english);
    }
  }
  return at;
}

// The words of a line's count, in the page's language.
const countWords = () => ({right: t('count.right'), answer: t('count.answer'), exact: t('count.exact'), none: t('count.none')});

// Fills a pane with `text`, its judged numbers `nums` in spans, each line
// a block span (its newline inside it) whose number, count and labels'
// English show beside it as generated content, so the pane's text stays
// the report. A <wbr> after each comma lets a long line wrap there. With
// `ref`, a line that differs from it is in a <mark> and its differing
// numbers in <strong> from the first differing digit. Returns the indices
// of the lines that differ.
function fill(el, text, nums, refer, ref) {
  if (tipFor && el.contains(tipFor)) hideTip();
  // A report is not translated.
  delete el.dataset.i18n;
  delete el.dataset.i18nArgs;
  el.replaceChildren();
  el.dataset.refer = refer;
  const byLine = new Map();
  for (const n of nums) {
    if (!byLine.has(n.line)) byLine.set(n.line, []);
    byLine.get(n.line).push(n);
  }
  const lines = ref === undefined ? text.split('\n').map((t) => ({differs: false, parts: [{text: t, differs: false}]}))
    : compareReports(text, ref);
  const differing = [];
  const widths = [];
  let countChars = 0;
  lines.forEach(({differs, parts}, i) => {
    const line = parts.map((p) => p.text).join('');
    if (i === lines.length - 1 && line === '') return;
    if (differs) differing.push(i);
    // Each character's number (or -1), kind of digit and mark.
    const owner = new Array(line.length).fill(-1);
    const kind = new Array(line.length).fill(null);
    const marked = parts.flatMap((p) => [...p.text].map(() => p.differs));
    // The Chinese page glosses nothing.
    const glosses = lang === 'en' ? glossesOf(line) : new Map();
    widths.push([line, [...glosses.values()].join('')]);
    const here = byLine.get(i + 1) ?? [];
    here.forEach((n, k) => {
      const kinds = refer === 'answer' ? digitKinds(n.printed, n.rightAnswer, n.rightExact)
        : digitKinds(n.printed, n.rightExact, n.rightAnswer);
      for (let c = 0; c < n.printed.length; c++) {
        owner[n.col - 1 + c] = k;
        kind[n.col - 1 + c] = kinds[c];
      }
    });
    const ln = document.createElement('span');
    ln.className = differs ? 'ln differs' : 'ln';
    ln.dataset.n = String(i + 1);
    if (here.length) {
      ln.dataset.count = lineCount(here, refer, countWords());
      countChars = Math.max(countChars, [...ln.dataset.count].reduce((w, ch) => w + (ch.charCodeAt(0) >= 0x2e80 ? 2 : 1), 0));
    }
    const body = differs ? document.createElement('mark') : ln;
    if (differs) ln.append(body);
    const breaks = (end) => line[end - 1] === ',' || line[end - 1] === '\uff0c' || glosses.has(end);
    let num = null;
    for (let c = 0; c < line.length;) {
      let end = c + 1;
      while (end < line.length && owner[end] === owner[c] && kind[end] === kind[c] && marked[end] === marked[c] &&
        !breaks(end)) end++;
      const piece = line.slice(c, end);
      let node = document.createTextNode(piece);
      if (marked[c]) {
        const s = document.createElement('strong');
        s.append(node);
        node = s;
      }
      if (kind[c]) {
        const s = document.createElement('span');
        s.className = `d-${kind[c]}`;
        s.append(node);
        node = s;
      }
      if (owner[c] < 0) {
        num = null;
        body.append(node);
      } else {
        if (!num || num.dataset.index !== String(owner[c])) {
          const n = here[owner[c]];
          num = document.createElement('span');
          num.dataset.num = '';
          num.dataset.index = String(owner[c]);
          num.dataset.id = n.id;
          num.dataset.rightAnswer = n.rightAnswer === null ? '' : String(n.rightAnswer);
          num.dataset.rightExact = String(n.rightExact);
          num.tabIndex = -1;
          body.append(num);
          num.truth = n;
        }
        num.append(node);
      }
      if (glosses.has(end)) {
        const g = document.createElement('span');
        g.className = 'gloss';
        g.dataset.gloss = glosses.get(end);
        body.append(g);
      } else if (breaks(end) && owner[end - 1] < 0) body.append(document.createElement('wbr'));
      c = end;
    }
    if (i < lines.length - 1) ln.append('\n');
    el.append(ln);
  });
  // The one stop of the Tab key in the pane: its first number.
  const first = el.querySelector('[data-num]');
  if (first) first.tabIndex = 0;
  placeCounts(el, widths, countChars);
  return differing;
}

// The counts stand in a column right of the pane's longest line, placed
// by arithmetic rather than by measuring the pane (which would lay out a
// thousand lines at once): a line's width is its narrow and wide (CJK)
// characters' widths, taken once from a probe, in em so that the column
// follows the pane's font size.
let cells = null;
function cellWidths() {
  if (cells) return cells;
  const probe = document.createElement('pre');
  probe.className = 'probe';
  probe.setAttribute('aria-hidden', 'true');
  const narrow = document.createElement('span');
  narrow.textContent = '0'.repeat(40);
  const wide = document.createElement('span');
  wide.textContent = '第'.repeat(40);
  probe.append(narrow, '\n', wide);
  document.body.append(probe);
  const size = parseFloat(getComputedStyle(probe).fontSize);
  cells = {narrow: narrow.getBoundingClientRect().width / 40 / size, wide: wide.getBoundingClientRect().width / 40 / size};
  probe.remove();
  return cells;
}

// Each line is [its text, its glosses' text]; a gloss is in a smaller
// proportional face, taken here as 0.8 of a narrow cell a character. The
// column is as wide as the longest count, and where the pane is too narrow
// for it beside the longest line it stands at the pane's right edge, the
// lines wrapping short of it.
function placeCounts(el, lines, countChars) {
  const {narrow, wide} = cellWidths();
  let right = 0;
  for (const [line, gloss] of lines) {
    let w = gloss.length * narrow * 0.8;
    for (const ch of line) w += ch.charCodeAt(0) >= 0x2e80 ? wide : narrow;
    right = Math.max(right, w);
  }
  el.style.setProperty('--count-at', `${(right + 2).toFixed(2)}em`);
  el.style.setProperty('--lines', String(lines.length));
  el.style.setProperty('--count-w', `${(countChars * narrow + 1).toFixed(2)}em`);
}

// Fills both panes, one task each, so that the page stays responsive
// while a long report is laid out, and keeps each pane at the line it
// showed. Resolves to the count of differing lines.
async function show(program) {
  const texts = reports.get(program);
  if (!texts?.truth) return 0;
  const refer = referTo(program);
  say(q(`[data-legend="${program}"] [data-legend-other]`), refer === 'answer' ? 'legend.other.answer' : 'legend.other.exact');
  const ext = pre(program, 'extended');
  const dbl = pre(program, 'double');
  const kept = [ext, dbl].map((el) => (el.children.length ? topLine(el) : null));
  fill(ext, texts.extended, texts.truth.extended, refer);
  await new Promise((resolve) => setTimeout(resolve));
  const differing = fill(dbl, texts.double, texts.truth.double, refer, texts.extended);
  // The reference pane's twins of the differing lines, for the filter.
  // With the filter a rule marks where lines are left out.
  const set = new Set(differing);
  for (const i of differing) {
    ext.children[i]?.classList.add('pair');
    if (i > 0 && !set.has(i - 1)) for (const el of [ext, dbl]) el.children[i]?.classList.add('after-gap');
  }
  const nav = navs.get(program) ?? {at: -1};
  nav.differing = differing;
  nav.at = Math.min(nav.at, differing.length - 1);
  navs.set(program, nav);
  markCurrent(program);
  [ext, dbl].forEach((el, k) => {
    if (kept[k]) scrollToLine(el, kept[k].i, kept[k].frac, true);
  });
  return differing.length;
}

// Navigation: per program, its differing lines and the one visited.
const navs = new Map();

// The lines a pane shows: all, or with the filter the differing ones.
function shownLines(el) {
  const lines = [...el.children];
  return el.closest('.panes').classList.contains('only-diff') ? lines.filter((l) => l.matches('.differs, .pair')) : lines;
}

// The line at the top of a pane: its index and how far into it.
function topLine(el) {
  const lines = shownLines(el);
  const top = el.scrollTop;
  if (top === 0) return {i: 0, frac: 0};
  let lo = 0;
  let hi = lines.length - 1;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (lines[mid].offsetTop + lines[mid].offsetHeight <= top) lo = mid + 1;
    else hi = mid;
  }
  const l = lines[lo];
  if (!l) return {i: 0, frac: 0};
  return {i: Number(l.dataset.n) - 1, frac: l.offsetHeight ? Math.max(0, (top - l.offsetTop) / l.offsetHeight) : 0};
}

// Scrolls a pane to line `i`; a scroll the page makes is not echoed back.
const expected = new WeakMap();
function scrollToLine(el, i, frac = 0, quiet = false) {
  const l = el.children[i];
  if (!l) return;
  el.scrollTop = l.offsetTop + frac * l.offsetHeight;
  if (quiet) expected.set(el, el.scrollTop);
}

function other(el) {
  return pre(el.dataset.report, el.dataset.arithmetic === 'double' ? 'extended' : 'double');
}

// The two panes scroll together, line for line.
document.addEventListener('scroll', (e) => {
  const el = e.target;
  if (!(el instanceof HTMLElement) || !el.matches('pre[data-report]') || !el.children.length) return;
  if (expected.get(el) === el.scrollTop) {
    expected.delete(el);
    return;
  }
  expected.delete(el);
  const to = other(el);
  if (!to.children.length) return;
  const {i, frac} = topLine(el);
  scrollToLine(to, i, frac, true);
}, true);

function markCurrent(program) {
  const nav = navs.get(program);
  const n = nav?.differing?.length ?? 0;
  for (const el of [pre(program, 'extended'), pre(program, 'double')]) {
    el.querySelector('.ln.current')?.classList.remove('current');
    if (nav && nav.at >= 0) el.children[nav.differing[nav.at]]?.classList.add('current');
  }
  const position = q(`[data-position="${program}"]`);
  if (n === 0) say(position, 'position.none');
  else if (nav.at < 0) say(position, 'position.count', {n});
  else say(position, 'position.at', {at: nav.at + 1, n});
  for (const b of [q(`[data-prev="${program}"]`), q(`[data-next="${program}"]`)]) {
    b.setAttribute('aria-disabled', String(n === 0));
  }
}

// Brings difference `at` into both panes, a third of the way down.
function visit(program, step) {
  const nav = navs.get(program);
  if (!nav?.differing?.length) return;
  const n = nav.differing.length;
  nav.at = nav.at < 0 ? (step > 0 ? 0 : n - 1) : (nav.at + step + n) % n;
  markCurrent(program);
  const dbl = pre(program, 'double');
  const line = dbl.children[nav.differing[nav.at]];
  dbl.scrollTop = line.offsetTop - dbl.clientHeight / 3;
  expected.set(dbl, dbl.scrollTop);
  const {i, frac} = topLine(dbl);
  scrollToLine(other(dbl), i, frac, true);
  const box = dbl.getBoundingClientRect();
  if (box.top < 0 || box.bottom > innerHeight) dbl.closest('.panes').scrollIntoView({block: 'nearest'});
}

function setFilter(program, only) {
  const dbl = pre(program, 'double');
  const nav = navs.get(program);
  const keep = nav?.at >= 0 ? {i: nav.differing[nav.at], frac: 0} : (dbl.children.length ? topLine(dbl) : null);
  q(`[data-panes="${program}"]`).classList.toggle('only-diff', only);
  if (keep && dbl.children[keep.i]?.matches('.differs') === false && only) keep.i = nav?.differing?.[0] ?? 0;
  if (keep) for (const el of [dbl, other(dbl)]) scrollToLine(el, keep.i, keep.frac, true);
}

function setDownload(program, arithmetic, encoding, bytes) {
  const a = q(`a[data-download="${program}"][data-arithmetic="${arithmetic}"][data-encoding="${encoding}"]`);
  if (downloads.has(a)) URL.revokeObjectURL(downloads.get(a));
  const type = encoding === 'gbk' ? 'text/plain; charset=gbk' : 'text/plain; charset=utf-8';
  const url = URL.createObjectURL(new Blob([bytes], {type}));
  downloads.set(a, url);
  a.href = url;
  a.removeAttribute('aria-disabled');
}

const busy = (b) => b.getAttribute('aria-disabled') === 'true';
// A button stays focusable while it works, so the focus stays with it.
function setBusy(b, on) {
  if (on) b.setAttribute('aria-disabled', 'true');
  else b.removeAttribute('aria-disabled');
}

async function run(program) {
  const button = q(`button[data-run="${program}"]`);
  const status = q(`[data-status="${program}"]`);
  const summary = q(`[data-summary="${program}"]`);
  if (busy(button)) return;
  setBusy(button, true);
  say(status, 'status.running');
  delete summary.dataset.i18n;
  summary.textContent = '';
  const texts = {};
  try {
    for (const a of arithmetics) {
      const el = pre(program, a);
      el.dataset.state = 'running';
      el.setAttribute('aria-busy', 'true');
      // A pane that shows a report keeps it (and its place) until the new one.
      if (!el.children.length) say(el, 'pane.running');
    }
    const truth = truthOf(program);
    for (const a of arithmetics) {
      const {stdout, ms} = await runInWorker(program, a);
      texts[a] = gbk.decode(stdout);
      say(q(`[data-time="${program}"][data-arithmetic="${a}"]`), 'time', {s: (ms / 1000).toFixed(3)});
      setDownload(program, a, 'gbk', stdout);
      setDownload(program, a, 'utf-8', new TextEncoder().encode(texts[a]));
    }
    texts.truth = await truth;
    reports.set(program, texts);
    const n = await show(program);
    const total = texts.extended.split('\n').length - (texts.extended.endsWith('\n') ? 1 : 0);
    if (n === 0) say(summary, 'summary.same');
    else say(summary, 'summary.differ', {n, total});
    for (const a of arithmetics) pre(program, a).dataset.state = 'done';
    say(status, 'status.done');
  } catch (e) {
    truths.delete(program);
    for (const a of arithmetics) {
      pre(program, a).dataset.state = 'error';
      say(pre(program, a), 'pane.failed', {message: e.message});
    }
    say(status, 'status.failed');
    console.error(`${program}: ${e.message}`);
  } finally {
    for (const a of arithmetics) pre(program, a).removeAttribute('aria-busy');
    setBusy(button, false);
  }
}

// The popup of a number: its two truths and, in the double pane, the
// reference pane's value. One element for the page, described by the
// number it shows.
const tip = document.createElement('div');
tip.id = 'num-tip';
tip.setAttribute('role', 'tooltip');
tip.hidden = true;
document.body.append(tip);
let tipFor = null;

function showTip(span) {
  const n = span.truth;
  if (!n) return;
  if (tipFor && tipFor !== span) tipFor.removeAttribute('aria-describedby');
  tipFor = span;
  const right = (count) => t('tip.right', {n: count});
  const rows = [
    ['printed', n.printed, ''],
    ['answer', n.answer ?? t('tip.none'), n.rightAnswer === null ? '' : right(n.rightAnswer)],
    ['exact computation', n.exact, right(n.rightExact)],
  ];
  if ('reference' in n) rows.push(['reference pane', n.reference ?? t('tip.none'), '']);
  const keys = {'printed': 'tip.printed', 'answer': 'tip.answer', 'exact computation': 'tip.exact', 'reference pane': 'tip.reference'};
  tip.replaceChildren(...rows.map(([k, v, r]) => {
    const row = document.createElement('div');
    const dt = document.createElement('span');
    dt.className = 'tip-key';
    dt.textContent = t(keys[k]);
    const dd = document.createElement('code');
    dd.dataset.tip = k;
    dd.textContent = v;
    row.append(dt, ' ', dd);
    if (r) row.append(lang === 'en' ? ` (${r})` : `（${r}）`);
    return row;
  }));
  tip.hidden = false;
  span.setAttribute('aria-describedby', tip.id);
  const box = span.getBoundingClientRect();
  // Measured at the left edge, where its width is not squeezed.
  tip.style.left = '0px';
  const width = tip.offsetWidth;
  const room = document.documentElement.clientWidth;
  tip.style.left = `${Math.max(4, Math.min(box.left, room - width - 4)) + window.scrollX}px`;
  tip.style.top = `${box.bottom + 4 + window.scrollY}px`;
}

function hideTip() {
  tip.hidden = true;
  if (tipFor) tipFor.removeAttribute('aria-describedby');
  tipFor = null;
}

document.addEventListener('focusin', (e) => {
  const span = e.target.closest?.('[data-num]');
  if (span) {
    // The focused number is the pane's stop of the Tab key from now on.
    for (const s of span.closest('pre').querySelectorAll('[data-num][tabindex="0"]')) s.tabIndex = -1;
    span.tabIndex = 0;
    showTip(span);
  } else hideTip();
});
document.addEventListener('focusout', (e) => {
  if (e.target === tipFor) hideTip();
});
document.addEventListener('mouseover', (e) => {
  const span = e.target.closest?.('[data-num]');
  if (span && span !== tipFor) showTip(span);
});
document.addEventListener('mouseout', (e) => {
  const span = e.target.closest?.('[data-num]');
  if (!span || span.contains(e.relatedTarget)) return;
  const focused = document.activeElement?.closest?.('[data-num]');
  if (focused) showTip(focused);
  else hideTip();
});
document.addEventListener('keydown', (e) => {
  if (e.key === 'Escape' && !tip.hidden) {
    hideTip();
    return;
  }
  const span = e.target.closest?.('[data-num]');
  if (!span) return;
  // Arrows move between the pane's numbers: left and right one by one,
  // up and down to the first number of the line before or after.
  const all = [...span.closest('pre').querySelectorAll('[data-num]')];
  const at = all.indexOf(span);
  const line = (s) => s.truth.line;
  let to = null;
  if (e.key === 'ArrowRight') to = all[at + 1];
  else if (e.key === 'ArrowLeft') to = all[at - 1];
  else if (e.key === 'ArrowDown') to = all.find((s) => line(s) > line(span));
  else if (e.key === 'ArrowUp') {
    const before = all.filter((s) => line(s) < line(span));
    if (before.length) to = before.find((s) => line(s) === line(before[before.length - 1]));
  } else if (e.key === 'Home') to = all[0];
  else if (e.key === 'End') to = all[all.length - 1];
  else return;
  e.preventDefault();
  if (to) to.focus();
});
window.addEventListener('resize', () => {
  if (tipFor) showTip(tipFor);
});

// Measured while the page is light.
cellWidths();

const programs = [...document.querySelectorAll('button[data-run]')].map((b) => b.dataset.run);
for (const p of programs) {
  q(`button[data-run="${p}"]`).addEventListener('click', () => run(p));
  for (const r of document.querySelectorAll(`input[name="${p}-truth"]`)) r.addEventListener('change', () => show(p));
  q(`[data-next="${p}"]`).addEventListener('click', () => visit(p, 1));
  q(`[data-prev="${p}"]`).addEventListener('click', () => visit(p, -1));
  q(`[data-only="${p}"]`).addEventListener('change', (e) => setFilter(p, e.target.checked));
  // n and p step through the differences wherever the focus is in the section.
  q(`section#${p}`).addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || e.target.matches('input[type="text"], textarea')) return;
    if (e.key === 'n' || e.key === 'p') {
      e.preventDefault();
      visit(p, e.key === 'n' ? 1 : -1);
    }
  });
}

// The glosses of the labels, on or off for the whole page.
const glossSwitch = q('input[data-glosses]');
glossSwitch?.addEventListener('change', () => document.body.classList.toggle('no-gloss', !glossSwitch.checked));

// A switch of language redraws the reports shown: the English page glosses
// their labels, the Chinese one does not.
document.addEventListener('langchange', () => {
  hideTip();
  for (const p of reports.keys()) show(p);
});

const all = q('button[data-run-all]');
all.addEventListener('click', async () => {
  if (busy(all)) return;
  setBusy(all, true);
  const status = q('[data-status-all]');
  const start = performance.now();
  for (const [i, p] of programs.entries()) {
    say(status, 'all.running', {i: i + 1, n: programs.length, p});
    await run(p);
  }
  say(status, 'all.done', {n: programs.length, s: ((performance.now() - start) / 1000).toFixed(1)});
  setBusy(all, false);
});

// The site kept for offline use, where the browser offers service workers
// (secure contexts: localhost, 127.0.0.1, https).
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`the site is not kept for offline use: ${e}`));
}
