// The page's controls: each Run button runs its program in both
// arithmetics, each in a worker of its own, and shows the two reports; the
// plain-double pane marks the lines (and in them the characters) that
// differ from the reference pane. Run all runs the seven one after the
// other, so that each time shown is that of a run alone.

import {compareReports} from './diff.js';

const gbk = new TextDecoder('gbk');
const arithmetics = ['extended', 'double'];
const reports = new Map(); // program -> {extended, double}: decoded text
const downloads = new Map(); // anchor -> object URL

const q = (sel) => document.querySelector(sel);
const pre = (p, a) => q(`pre[data-report="${p}"][data-arithmetic="${a}"]`);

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

// Fills the double pane: a differing line in a <mark>, its differing
// characters in <strong>; the pane's text stays the report's.
function showMarked(el, text, ref) {
  el.replaceChildren();
  const lines = compareReports(text, ref);
  lines.forEach(({differs, parts}, i) => {
    if (i > 0) el.append('\n');
    if (!differs) {
      el.append(parts[0].text);
      return;
    }
    const mark = document.createElement('mark');
    for (const {text, differs} of parts) {
      if (differs) {
        const s = document.createElement('strong');
        s.textContent = text;
        mark.append(s);
      } else mark.append(text);
    }
    el.append(mark);
  });
  return lines.filter((l) => l.differs).length;
}

function setDownload(program, arithmetic, bytes) {
  const a = q(`a[data-download="${program}"][data-arithmetic="${arithmetic}"]`);
  if (downloads.has(a)) URL.revokeObjectURL(downloads.get(a));
  const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  downloads.set(a, url);
  a.href = url;
  a.removeAttribute('aria-disabled');
}

async function run(program) {
  const button = q(`button[data-run="${program}"]`);
  const status = q(`[data-status="${program}"]`);
  const summary = q(`[data-summary="${program}"]`);
  button.disabled = true;
  status.textContent = 'running…';
  summary.textContent = '';
  const texts = {};
  try {
    for (const a of arithmetics) {
      const el = pre(program, a);
      el.dataset.state = 'running';
      el.textContent = 'Running…';
    }
    for (const a of arithmetics) {
      const {stdout, ms} = await runInWorker(program, a);
      texts[a] = gbk.decode(stdout);
      q(`[data-time="${program}"][data-arithmetic="${a}"]`).textContent = `ran in ${(ms / 1000).toFixed(3)} s`;
      setDownload(program, a, stdout);
    }
    reports.set(program, texts);
    pre(program, 'extended').textContent = texts.extended;
    const n = showMarked(pre(program, 'double'), texts.double, texts.extended);
    const total = texts.extended.split('\n').length - (texts.extended.endsWith('\n') ? 1 : 0);
    summary.textContent = n === 0 ? 'Both reports are the same.' : `${n} of ${total} lines differ in plain double.`;
    for (const a of arithmetics) pre(program, a).dataset.state = 'done';
    status.textContent = 'done';
  } catch (e) {
    for (const a of arithmetics) {
      pre(program, a).dataset.state = 'error';
      pre(program, a).textContent = `The run failed: ${e.message}`;
    }
    status.textContent = 'failed';
    console.error(`${program}: ${e.message}`);
  } finally {
    button.disabled = false;
  }
}

const programs = [...document.querySelectorAll('button[data-run]')].map((b) => b.dataset.run);
for (const p of programs) q(`button[data-run="${p}"]`).addEventListener('click', () => run(p));

const all = q('button[data-run-all]');
all.addEventListener('click', async () => {
  all.disabled = true;
  const status = q('[data-status-all]');
  const start = performance.now();
  for (const [i, p] of programs.entries()) {
    status.textContent = `running ${i + 1} of ${programs.length}: ${p}`;
    await run(p);
  }
  status.textContent = `all ${programs.length} done in ${((performance.now() - start) / 1000).toFixed(1)} s`;
  all.disabled = false;
});
