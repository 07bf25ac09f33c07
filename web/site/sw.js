// The service worker: keeps every file of the site in one cache, so that
// the page, once visited, opens and runs with no server. The build writes
// the line below (the cache's name, a hash of the site's content, and the
// files); a new build is a new sw.js, which the browser installs on the
// next visit: it fetches the whole new site, then drops the old cache.

const site = {cache: 'numeric-suite-unbuilt', files: []};

const prefix = 'numeric-suite-';
const scope = new URL(self.registration.scope);

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, which may still hold the old build.
  event.waitUntil(
    caches
      .open(site.cache)
      .then((cache) => cache.addAll(site.files.map((f) => new Request(new URL(f, scope), {cache: 'reload'}))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  // Only this site's older caches go; others of the same origin stay.
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith(prefix) && k !== site.cache).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // A folder's address is its index.html.
  if (url.pathname.endsWith('/')) url.pathname += 'index.html';
  url.hash = '';
  event.respondWith(
    caches
      .open(site.cache)
      .then((cache) => cache.match(url.href))
      .then((hit) => hit ?? fetch(event.request)),
  );
});
