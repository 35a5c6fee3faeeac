'use strict';
// What tests can do to the wire: refuse, hold or drop the next replies of a path, and read the
// requests that arrived with their exact fields.

const kMaxRequests = 2000;

class Wire {
  constructor() {
    this.requests = []; // {seq, at, method, path, uid, contentType, query, body, params, rid?}, oldest first
    this.seq = 0;
    this.rules = new Map(); // path -> {fail: {code, times}, missing: {key, times}, delay: {ms, times}, drop: {times}}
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

  /** Sets (or, with times 0, clears) a rule of a path: kind "fail", "missing", "delay" or "drop". */
  set(path, kind, rule) {
    const rules = this.rules.get(path) || {};
    if (rule.times === 0) delete rules[kind];
    else rules[kind] = rule;
    if (Object.keys(rules).length) this.rules.set(path, rules);
    else this.rules.delete(path);
    return this.describe();
  }

  /** Takes one use of each rule of a path: {fail, missing (a key), delayMs, drop}. */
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
      drop: Boolean(out.drop),
    };
  }

  describe() {
    return Object.fromEntries(Array.from(this.rules, ([path, rules]) => [path, JSON.parse(JSON.stringify(
      rules, (k, v) => (v === Infinity ? 'always' : v)))]));
  }

  reset() {
    this.rules.clear();
  }
}

module.exports = { Wire };
