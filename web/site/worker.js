// Runs one program off the page's main thread: fetches and compiles its
// module, runs it under the WASI layer and posts back the report's bytes and
// the time the run took (compiling excluded).

import {runWasi} from './wasi.js';

self.onmessage = async ({data: {program, arithmetic}}) => {
  try {
    const response = await fetch(`wasm/${arithmetic}/${program}.wasm`);
    if (!response.ok) throw new Error(`${program}.wasm: HTTP ${response.status}`);
    // Compiled from the bytes, so that a server that does not know the
    // wasm media type serves the site as well.
    const module = await WebAssembly.compile(await response.arrayBuffer());
    const start = performance.now();
    const {code, stdout, stderr} = runWasi(module, program);
    const ms = performance.now() - start;
    self.postMessage({code, stdout, stderr, ms}, [stdout.buffer, stderr.buffer]);
  } catch (e) {
    self.postMessage({error: String(e)});
  }
};
