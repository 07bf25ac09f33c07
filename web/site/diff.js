// The marks of the panes, as pure functions of the reports' text: which
// lines of one report differ from the other's and where within them, and
// which digits of a printed number are right.
//
// A difference inside a number is marked from its first differing
// character to the end of the number's significand (or of its exponent,
// where the difference starts there): once a digit differs, the digits after
// it are a different number's, even where one happens to be equal.

// The numbers of a line: [{start, end, sigEnd}], sigEnd where the
// significand ends (the 'E', or end).
export function numberTokens(line) {
  const tokens = [];
  for (const m of line.matchAll(/[-+]?(?:\d+\.?\d*|\.\d+)(?:[Ee][-+]?\d+)?/g)) {
    const e = m[0].search(/[Ee]/);
    tokens.push({start: m.index, end: m.index + m[0].length, sigEnd: m.index + (e < 0 ? m[0].length : e)});
  }
  return tokens;
}

// Where a mark that starts at `i` ends: the end of the significand or
// exponent of the number holding `i`, else just after `i`.
function markEnd(tokens, i) {
  const t = tokens.find((t) => t.start <= i && i < t.end);
  if (!t) return i + 1;
  return i < t.sigEnd ? t.sigEnd : t.end;
}

// Splits `line` against `ref` into parts [{text, differs}]; `ref` is
// undefined where the other report has no such line.
export function lineParts(line, ref) {
  if (ref === undefined) return [{text: line, differs: true}];
  const marked = new Array(line.length).fill(false);
  const tokens = numberTokens(line);
  const mark = (from, to) => {
    for (let k = from; k < to; k++) marked[k] = true;
  };
  if (line.length === ref.length) {
    for (let i = 0; i < line.length; i++) {
      if (line[i] !== ref[i]) {
        const to = markEnd(tokens, i);
        mark(i, to);
        i = to - 1;
      }
    }
  } else {
    // Reports print every number in one fixed width, so lines of different
    // lengths differ in a count or a word: the stretch between their common
    // beginning and end, carried to the end of a number it stops inside.
    let head = 0;
    while (head < line.length && head < ref.length && line[head] === ref[head]) head++;
    let tail = 0;
    while (tail < line.length - head && tail < ref.length - head &&
           line[line.length - 1 - tail] === ref[ref.length - 1 - tail])
      tail++;
    const to = line.length - tail;
    if (to > head) mark(head, Math.max(to, markEnd(tokens, to - 1)));
  }
  const parts = [];
  for (let i = 0; i < line.length; i++) {
    const last = parts[parts.length - 1];
    if (last && last.differs === marked[i]) last.text += line[i];
    else parts.push({text: line[i], differs: marked[i]});
  }
  return parts.length ? parts : [{text: line, differs: false}];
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

// The places in `printed` of its significant digits: from the leading
// digit (the first nonzero one; the first digit of a zero) to the end of the
// significand, the point skipped.
export function digitPlaces(printed) {
  const e = printed.search(/[Ee]/);
  const sig = e < 0 ? printed.length : e;
  const places = [];
  for (let i = 0; i < sig; i++) if (/\d/.test(printed[i])) places.push(i);
  const lead = places.findIndex((i) => printed[i] !== '0');
  return lead < 0 ? places : places.slice(lead);
}

// The kind of each character of `printed`: 'right' for its first
// `primary` digits (counted by the truth the page refers to), 'other' for
// those right only against the other truth (`secondary` digits), 'wrong'
// for the rest, null for the sign, leading zeros and exponent. A point
// takes the kind of the digit before it. null counts mean no such truth.
export function digitKinds(printed, primary, secondary) {
  const kinds = new Array(printed.length).fill(null);
  digitPlaces(printed).forEach((i, k) => {
    const d = k + 1;
    kinds[i] = primary !== null && d <= primary ? 'right' : secondary !== null && d <= secondary ? 'other' : 'wrong';
  });
  for (let i = 1; i < printed.length; i++) if (printed[i] === '.' && /\d/.test(printed[i - 1])) kinds[i] = kinds[i - 1];
  return kinds;
}

// A line's count beside it: "right 5 · exact 15", the right digits
// against the truth referred to ('answer' or 'exact') and then against the
// other one; a range where the line holds several numbers.
export function lineCount(nums, refer, words = {right: 'right', answer: 'answer', exact: 'exact', none: 'no {what}'}) {
  const names = {answer: words.answer, exact: words.exact};
  const other = refer === 'answer' ? 'exact' : 'answer';
  const count = (which) => {
    const vs = nums.map((n) => (which === 'answer' ? n.rightAnswer : n.rightExact));
    if (vs.some((v) => v === null)) return null;
    const lo = Math.min(...vs);
    const hi = Math.max(...vs);
    return lo === hi ? `${lo}` : `${lo}–${hi}`;
  };
  const first = count(refer);
  const second = count(other);
  const none = (what) => words.none.replace('{what}', what);
  return `${first === null ? none(names[refer]) : `${words.right} ${first}`} · ${second === null ? none(names[other]) : `${names[other]} ${second}`}`;
}
