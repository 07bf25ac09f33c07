// The few WASI calls a report program makes, for a module in a worker:
// standard output and error are captured as bytes, there is no file system
// (no preopened directory, so every open fails), the environment and the
// arguments after the program's name are empty, and every other call
// answers ENOSYS.

const SUCCESS = 0;
const EBADF = 8;
const ENOSYS = 52;
const ESPIPE = 70;

// Thrown by proc_exit to unwind out of the module's _start.
export class Exit {
  constructor(code) {
    this.code = code;
  }
}

// Runs a compiled module's _start; returns {code, stdout, stderr}, the two
// streams as Uint8Array.
export function runWasi(module, programName) {
  const out = {1: [], 2: []};
  let memory;
  const view = () => new DataView(memory.buffer);
  const bytes = () => new Uint8Array(memory.buffer);
  const args = [new TextEncoder().encode(programName + '\0')];

  const calls = {
    args_sizes_get(argc, size) {
      view().setUint32(argc, args.length, true);
      view().setUint32(size, args.reduce((n, a) => n + a.length, 0), true);
      return SUCCESS;
    },
    args_get(argv, buf) {
      for (const a of args) {
        view().setUint32(argv, buf, true);
        bytes().set(a, buf);
        argv += 4;
        buf += a.length;
      }
      return SUCCESS;
    },
    environ_sizes_get(count, size) {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return SUCCESS;
    },
    environ_get() {
      return SUCCESS;
    },
    fd_write(fd, iovs, n, written) {
      if (!(fd in out)) return EBADF;
      let total = 0;
      for (let i = 0; i < n; i++) {
        const ptr = view().getUint32(iovs + 8 * i, true);
        const len = view().getUint32(iovs + 8 * i + 4, true);
        out[fd].push(bytes().slice(ptr, ptr + len));
        total += len;
      }
      view().setUint32(written, total, true);
      return SUCCESS;
    },
    // The standard streams are neither a terminal nor seekable: what a
    // file or pipe would be to the program.
    fd_fdstat_get(fd, stat) {
      if (fd > 2) return EBADF;
      const v = view();
      v.setUint8(stat, 0); // filetype unknown
      v.setUint16(stat + 2, 0, true); // flags
      v.setBigUint64(stat + 8, fd === 0 ? 2n : 64n, true); // fd_read or fd_write
      v.setBigUint64(stat + 16, 0n, true);
      return SUCCESS;
    },
    fd_seek(fd) {
      return fd > 2 ? EBADF : ESPIPE;
    },
    fd_close(fd) {
      return fd > 2 ? EBADF : SUCCESS;
    },
    fd_read(fd, iovs, n, read) {
      if (fd !== 0) return EBADF;
      view().setUint32(read, 0, true); // standard input is empty
      return SUCCESS;
    },
    fd_prestat_get() {
      return EBADF;
    },
    proc_exit(code) {
      throw new Exit(code);
    },
  };
  const wasi = new Proxy(calls, {get: (t, name) => t[name] ?? (() => ENOSYS)});

  const instance = new WebAssembly.Instance(module, {wasi_snapshot_preview1: wasi});
  memory = instance.exports.memory;
  let code = 0;
  try {
    instance.exports._start();
  } catch (e) {
    if (!(e instanceof Exit)) throw e;
    code = e.code;
  }
  const join = (parts) => {
    const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) {
      all.set(p, at);
      at += p.length;
    }
    return all;
  };
  return {code, stdout: join(out[1]), stderr: join(out[2])};
}
