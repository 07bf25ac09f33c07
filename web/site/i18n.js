// The page's language: each element marked data-i18n="key" takes its text
// from the table of the language shown (text-en.js, text-zh-CN.js), with
// data-i18n-args (JSON) filling its {name} places; data-i18n-html marks a
// text that holds markup of the table's own; data-i18n-attr="attr:key;..."
// and data-i18n-href="key" do the same for attributes and links. The choice
// is kept in localStorage; without one, a browser whose language is zh*
// gets Chinese, any other English. A pre-built page in one language (an
// explanation page) keeps its own and only records a switch of its reader.

import en from './text-en.js';
import zh from './text-zh-CN.js';

export const languages = ['en', 'zh-CN'];
const tables = {en: {...en}, 'zh-CN': {...zh}};
const stored = 'numeric-suite.lang';

// The texts the build adds from the explanation pages (each experiment's
// line and figures), per language.
const extra = document.getElementById('page-text');
if (extra) {
  const more = JSON.parse(extra.textContent);
  for (const l of languages) Object.assign(tables[l], more[l]);
}

function remembered() {
  try {
    return localStorage.getItem(stored);
  } catch {
    return null; // storage refused (a private window): the browser's language
  }
}

export function preferred() {
  const kept = remembered();
  if (languages.includes(kept)) return kept;
  return /^zh/i.test(navigator.language ?? '') ? 'zh-CN' : 'en';
}

function remember(lang) {
  try {
    localStorage.setItem(stored, lang);
  } catch {
    // Not kept: the page still switches.
  }
}

export let lang = document.documentElement.lang === 'zh-CN' ? 'zh-CN' : 'en';

const escapeHtml = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// The text of `key` in the language shown, its places filled from `args`.
export function t(key, args = {}, html = false) {
  const text = tables[lang][key];
  if (text === undefined) throw new Error(`no text "${key}" in the table of ${lang}`);
  return text.replace(/\{(\w+)\}/g, (m, name) => (name in args ? (html ? escapeHtml(args[name]) : String(args[name])) : m));
}

function argsOf(el) {
  return el.dataset.i18nArgs ? JSON.parse(el.dataset.i18nArgs) : {};
}

function render(el) {
  const args = argsOf(el);
  if (el.dataset.i18n) {
    if ('i18nHtml' in el.dataset) el.innerHTML = t(el.dataset.i18n, args, true);
    else el.textContent = t(el.dataset.i18n, args);
  }
  for (const pair of (el.dataset.i18nAttr ?? '').split(';').filter(Boolean)) {
    const [attr, key] = pair.split(':');
    el.setAttribute(attr, t(key, args));
  }
  if (el.dataset.i18nHref) el.setAttribute('href', t(el.dataset.i18nHref, args));
}

// Marks `el` with `key` (and its args) and shows its text now, so that a
// later switch translates it as well.
export function say(el, key, args) {
  el.dataset.i18n = key;
  if (args) el.dataset.i18nArgs = JSON.stringify(args);
  else delete el.dataset.i18nArgs;
  render(el);
}

// Shows the whole document in `to`; tells the page's script by the event
// "langchange" on the document.
export function setLanguage(to) {
  lang = to;
  document.documentElement.lang = to;
  for (const el of document.querySelectorAll('[data-i18n], [data-i18n-attr], [data-i18n-href]')) render(el);
  document.dispatchEvent(new CustomEvent('langchange', {detail: to}));
}

// The switch: on a page built in both languages (the front page) a
// button naming the other language, in that language; on a page of one
// language a link to its counterpart, which records the choice when
// followed.
for (const el of document.querySelectorAll('[data-lang-switch]')) {
  el.addEventListener('click', () => {
    const to = el.tagName === 'BUTTON' ? (lang === 'en' ? 'zh-CN' : 'en') : el.getAttribute('hreflang');
    remember(to);
    if (el.tagName === 'BUTTON') setLanguage(to);
  });
}
if (document.documentElement.dataset.bilingual !== undefined && preferred() !== lang) setLanguage(preferred());
