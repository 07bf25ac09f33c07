// The page's texts in English, by key (see i18n.js); {name} is a place the
// page fills. A text whose element is marked data-i18n-html may hold markup.
export default {
  'lang.other': '中文',
  'lang.other.code': 'zh-CN',
  'lang.other.name': '中文版',
  'title': 'Seven numerical experiments in the browser',
  'skip': 'Skip to the content',
  'nav.label': 'Site',
  'nav.experiments': 'The experiments',
  'nav.docs': 'Reports explained',
  'nav.labels': 'The labels in English',
  'href.docs': 'docs/index.html',
  'href.why': 'docs/{p}.html',
  'foot.dev': 'For developers:',
  'foot.build': 'building and testing',
  'foot.windows': 'Windows',
  'h1': 'Seven numerical experiments, run in your browser',
  'intro.runs': `Each program below runs its fixed experiment twice, as WebAssembly
in a background worker: once with every operation carried out with a 64-bit
significand and rounded to double only where a value is stored (the
reference report, byte for byte as the console prints it), and once in plain
double. In the plain-double report every line that differs is highlighted,
and in it each number that differs, from its first differing digit.`,
  'intro.digits': `In both reports every computed number shows which of its
digits are right: against the answer (the mathematical quantity it
approximates) or, by each program’s switch, against the exact computation
(the same steps without rounding). The digits right only against the exact
computation are those the arithmetic kept but the method did not earn.`,
  'intro.labels': `The reports’ labels are Chinese, as the programs print them; beside
each one its English shows in a smaller face, from <a href="docs/labels.html">the
table of labels</a> the explanations use too.`,
  'run.all': 'Run all',
  'glosses': 'English beside the Chinese labels',
  'foot': `The reports are the programs’ own output, GBK bytes
decoded for display. Each pane offers two downloads: the GBK bytes unchanged
(<code>.gbk.txt</code>) and a UTF-8 copy (<code>.utf8.txt</code>) for an editor
that does not read GBK.`,
  'anchor': 'Link to {p}',
  'run': 'Run {p}',
  'legend.head': 'Digits:',
  'legend.right': 'right',
  'legend.other.answer': 'right only against the exact computation',
  'legend.other.exact': 'right only against the answer',
  'legend.wrong': 'wrong',
  'legend.tail': '; beside each line, how many are right.',
  'against': 'Right against',
  'against.answer': 'the answer',
  'against.exact': 'the exact computation',
  'hover': 'Hover over or focus a number for its two truths; the arrow keys move between numbers.',
  'prev': 'Previous difference',
  'prev.label': 'Previous difference of {p}',
  'next': 'Next difference',
  'next.label': 'Next difference of {p}',
  'only': 'only the lines that differ',
  'keys': 'keys: n next, p previous',
  'pane.extended': '64-bit significand (the reference)',
  'pane.double': 'plain double',
  'download': 'Download',
  'download.gbk': '(the exact bytes, GBK)',
  'download.utf8': '(a UTF-8 copy)',
  'pane.idle': 'Not run yet.',
  'pane.running': 'Running…',
  'pane.failed': 'The run failed: {message}',
  'status.running': 'running…',
  'status.done': 'done',
  'status.failed': 'failed',
  'time': 'ran in {s} s',
  'summary.same': 'Both reports are the same.',
  'summary.differ': '{n} of {total} lines differ in plain double.',
  'position.none': 'no line differs',
  'position.count': '{n} differences',
  'position.at': 'difference {at} of {n}',
  'all.running': 'running {i} of {n}: {p}',
  'all.done': 'all {n} done in {s} s',
  'count.right': 'right',
  'count.answer': 'answer',
  'count.exact': 'exact',
  'count.none': 'no {what}',
  'tip.printed': 'printed',
  'tip.answer': 'answer',
  'tip.exact': 'exact computation',
  'tip.reference': 'reference pane',
  'tip.none': 'none',
  'tip.right': '{n} right',
  'doc.run': 'Run {p} in the browser',
};
