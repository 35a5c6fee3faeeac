'use strict';
// The route table of the API: each file in routes/ registers its paths here, so adding a path
// never touches the core. A handler gets a context and returns the reply's "data" object, or
// throws an ApiError (see envelope.js).

const fs = require('fs');
const path = require('path');

/**
 * Route table. Every route requires a session (the "uid" and "token" headers of a login that the
 * simulator issued) unless it is registered with {auth: false}.
 */
class Router {
  constructor() {
    this.routes = new Map(); // path -> {methods: Map(method -> {handler, auth})}
  }

  add(method, routePath, handler, { auth = true } = {}) {
    if (!routePath.startsWith('/')) throw new Error(`route path must start with "/": ${routePath}`);
    const entry = this.routes.get(routePath) || { methods: new Map() };
    const verb = method.toUpperCase();
    if (entry.methods.has(verb)) throw new Error(`route registered twice: ${verb} ${routePath}`);
    entry.methods.set(verb, { handler, auth });
    this.routes.set(routePath, entry);
    return this;
  }

  get(routePath, handler, options) {
    return this.add('GET', routePath, handler, options);
  }

  post(routePath, handler, options) {
    return this.add('POST', routePath, handler, options);
  }

  /**
   * Finds the route of a request: {route} when found, {allowed: [...]} when the path exists but
   * not for this method, {} when the path is unknown.
   */
  lookup(method, routePath) {
    const entry = this.routes.get(routePath);
    if (!entry) return {};
    const route = entry.methods.get(method.toUpperCase());
    return route ? { route } : { allowed: Array.from(entry.methods.keys()) };
  }

  /** Every registered "METHOD path", sorted. */
  list() {
    const out = [];
    for (const [routePath, entry] of this.routes) {
      for (const method of entry.methods.keys()) out.push(`${method} ${routePath}`);
    }
    return out.sort();
  }

  /** Requires every .js file of `dir` (in name order) and calls its register(router). */
  loadDir(dir) {
    const files = fs.readdirSync(dir).filter((f) => f.endsWith('.js')).sort();
    for (const file of files) {
      const mod = require(path.join(dir, file));
      if (typeof mod.register !== 'function') {
        throw new Error(`routes/${file} must export register(router)`);
      }
      mod.register(this);
    }
    return this;
  }
}

module.exports = { Router };
