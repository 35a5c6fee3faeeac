'use strict';
// What tests can do to the wire: refuse, delay, hold or drop the next replies of a path, and read
// the requests that arrived with their exact fields. A held reply waits until a test releases it,
// so a test orders what the app sees by its own steps rather than by timers.

const kMaxRequests = 2000;

class Wire {
  constructor() {
    this.requests = []; // {seq, at, method, path, uid, contentType, query, body, params, rid?}, oldest first
    this.seq = 0;
    this.rules = new Map(); // path -> {fail, missing, delay, hold: {times}, drop: {times}}
    this.held = []; // {seq, path, at, release}, oldest first: replies waiting for `release`
  }

  /** Remembers one API request with the fields as they were received. */
  record(req, url, body, params, uid) {
    this.seq += 1;
    const entry = {
      seq: this.seq,
      at: Date.now(),
      method: req.method,
      path: url.pathname,
      uid: uid ?? null,
      contentType: req.headers['content-type'] ?? null,
      query: Object.fromEntries(url.searchParams),
      body: body.kind === 'empty' ? null : body.value,
      params: { ...params },
    };
    // The push registration id the request carried (header "rid"), when it carried one.
    if (typeof req.headers.rid === 'string') entry.rid = req.headers.rid;
    this.requests.push(entry);
    if (this.requests.length > kMaxRequests) this.requests.splice(0, this.requests.length - kMaxRequests);
  }

  list(path) {
    return path ? this.requests.filter((r) => r.path === path) : this.requests.slice();
  }

  clear() {
    const count = this.requests.length;
    this.requests = [];
    return count;
  }

  /** Sets (or, with times 0, clears) a rule of a path: kind "fail", "missing", "delay", "hold" or "drop". */
  set(path, kind, rule) {
    const rules = this.rules.get(path) || {};
    if (rule.times === 0) delete rules[kind];
    else rules[kind] = rule;
    if (Object.keys(rules).length) this.rules.set(path, rules);
    else this.rules.delete(path);
    return this.describe();
  }

  /** Takes one use of each rule of a path: {fail, missing (a key), delayMs, hold, drop}. */
  take(path) {
    const rules = this.rules.get(path);
    if (!rules) return {};
    const out = {};
    for (const [kind, rule] of Object.entries(rules)) {
      out[kind] = rule;
      rule.times -= 1;
      if (rule.times <= 0) delete rules[kind];
    }
    if (!Object.keys(rules).length) this.rules.delete(path);
    return {
      fail: out.fail,
      missing: out.missing ? out.missing.key : undefined,
      delayMs: out.delay ? out.delay.ms : 0,
      hold: Boolean(out.hold),
      drop: Boolean(out.drop),
    };
  }

  /**
   * Parks the reply of request `seq` on `path` until `release` lets it go; resolves then, or at
   * once with false when the client goes away meanwhile (`res` closes), true otherwise. A client
   * that went away before its reply got here (while its route ran) parks nothing: its close has
   * been and gone, so no listener would ever hear it.
   */
  hold(seq, path, res) {
    if (res.closed || res.destroyed) return Promise.resolve(false);
    return new Promise((resolve) => {
      const entry = { seq, path, at: Date.now(), release: () => resolve(true) };
      const gone = () => {
        const i = this.held.indexOf(entry);
        if (i < 0) return;
        this.held.splice(i, 1);
        resolve(false);
      };
      this.held.push(entry);
      res.once('close', gone);
    });
  }

  /** The held replies (of one path), oldest first: {seq, path, at}. */
  listHeld(path) {
    return this.held.filter((h) => !path || h.path === path).map(({ seq, path: p, at }) => ({ seq, path: p, at }));
  }

  /** Sends the oldest `count` (default all) held replies of `path` (of every path without one). */
  release(path, count = Infinity) {
    const going = [];
    for (const entry of this.held) {
      if (going.length >= count) break;
      if (!path || entry.path === path) going.push(entry);
    }
    this.held = this.held.filter((h) => !going.includes(h));
    for (const entry of going) entry.release();
    return { released: going.map((h) => h.seq), held: this.listHeld(path) };
  }

  describe() {
    return Object.fromEntries(Array.from(this.rules, ([path, rules]) => [path, JSON.parse(JSON.stringify(
      rules, (k, v) => (v === Infinity ? 'always' : v)))]));
  }

  /** Clears every rule and lets every held reply go. */
  reset() {
    this.rules.clear();
    this.release(null);
  }
}

module.exports = { Wire };
