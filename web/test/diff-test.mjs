// The marks of the plain-double pane: which lines differ, and which
// characters within them (node --test; DIFF_JS names web/site/diff.js).

import assert from 'node:assert/strict';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';

const {compareReports, lineParts} = await import(pathToFileURL(process.env.DIFF_JS).href);

// The differing stretches of a line, as [text, differs] pairs.
const show = (line, ref) => lineParts(line, ref).map((p) => [p.text, p.differs]);

test('equal widths mark each differing character alone', () => {
  const cases = [
    // the last digit, as most plain-double lines differ
    ['y=1.644933066847770E+000', 'y=1.644933066847771E+000', [['y=1.64493306684777', false], ['0', true], ['E+000', false]]],
    // two digits apart: the equal one between them stays unmarked
    ['a=1234', 'a=9294', [['a=', false], ['1', true], ['2', false], ['3', true], ['4', false]]],
    // two neighbours are one stretch
    ['x=1.0450E-006', 'x=1.0390E-006', [['x=1.0', false], ['45', true], ['0E-006', false]]],
    // a GBK label in front changes nothing
    ['第2组：5.559113388123953E-001', '第2组：5.559113388123955E-001', [['第2组：5.55911338812395', false], ['3', true], ['E-001', false]]],
  ];
  for (const [line, ref, want] of cases) assert.deepEqual(show(line, ref), want, line);
});

test('different widths mark the stretch between the common ends', () => {
  const cases = [
    ['k=9 sweeps', 'k=10 sweeps', [['k=', false], ['9', true], [' sweeps', false]]],
    ['k=10 sweeps', 'k=9 sweeps', [['k=', false], ['10', true], [' sweeps', false]]],
    // a line that is the start of the other has nothing of its own to mark
    ['abc', 'abcd', [['abc', false]]],
  ];
  for (const [line, ref, want] of cases) assert.deepEqual(show(line, ref), want, line);
});

test('a line the other report lacks is marked whole', () => {
  assert.deepEqual(show('extra', undefined), [['extra', true]]);
});

test('reports compare line by line and keep their text', () => {
  const ref = 'a=1\nb=2\nc=3\n';
  const text = 'a=1\nb=5\nc=3\nd=4\n';
  const lines = compareReports(text, ref);
  assert.deepEqual(lines.map((l) => l.differs), [false, true, false, true, false]);
  assert.equal(lines.map((l) => l.parts.map((p) => p.text).join('')).join('\n'), text);
  assert.deepEqual(compareReports(ref, ref).map((l) => l.differs), [false, false, false, false]);
});
