// Which lines of one report differ from the other's, and which characters
// within them. Reports print every number in one fixed width, so two lines
// of the same length are compared place by place and only the differing
// digits are marked; lines of different lengths mark the stretch between
// their common beginning and end.

// Splits `line` against `ref` into parts [{text, differs}]; `ref` is
// undefined where the other report has no such line.
export function lineParts(line, ref) {
  if (ref === undefined) return [{text: line, differs: true}];
  const parts = [];
  const push = (text, differs) => {
    if (!text) return;
    const last = parts[parts.length - 1];
    if (last && last.differs === differs) last.text += text;
    else parts.push({text, differs});
  };
  if (line.length === ref.length) {
    for (let i = 0; i < line.length; i++) push(line[i], line[i] !== ref[i]);
    return parts;
  }
  let head = 0;
  while (head < line.length && head < ref.length && line[head] === ref[head]) head++;
  let tail = 0;
  while (tail < line.length - head && tail < ref.length - head &&
         line[line.length - 1 - tail] === ref[ref.length - 1 - tail])
    tail++;
  push(line.slice(0, head), false);
  push(line.slice(head, line.length - tail), true);
  push(line.slice(line.length - tail), false);
  return parts;
}

// The lines of `text` (the pane's report) against `ref` (the other pane's),
// each as {differs, parts}. The pieces joined with '\n' give `text` back.
export function compareReports(text, ref) {
  const refLines = ref.split('\n');
  const lines = text.split('\n');
  return lines.map((line, i) => {
    // What follows the last newline is no line of its own.
    const end = i === lines.length - 1 && line === '';
    const differs = !end && line !== refLines[i];
    return {differs, parts: differs ? lineParts(line, refLines[i]) : [{text: line, differs: false}]};
  });
}
