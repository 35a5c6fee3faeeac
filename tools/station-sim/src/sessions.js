'use strict';
// Login sessions: one per successful login, identified to the client by a random token.

const crypto = require('crypto');
const { EventEmitter } = require('events');
const fs = require('fs');
const path = require('path');

/**
 * The sessions the simulator issued. A request or socket counts as logged in when its "uid" and
 * "token" headers name a live session. Emits "ended" (session) when a session is logged out or
 * expired. Tokens never leave this class except in the login reply and the state file.
 *
 * With a state file the sessions outlive the process: they are read from it at start and the file
 * is rewritten (owner-only, replaced atomically) whenever one starts or ends. Without one they
 * live in memory only.
 */
class Sessions extends EventEmitter {
  constructor({ stateFile = null } = {}) {
    super();
    this.byToken = new Map();
    this.nextId = 1;
    this.stateFile = stateFile;
    if (stateFile) this.load();
  }

  load() {
    let text;
    try {
      text = fs.readFileSync(this.stateFile, 'utf8');
    } catch (err) {
      if (err.code === 'ENOENT') return; // the first run
      throw new Error(`cannot read the state file ${this.stateFile}: ${err.message}`);
    }
    let state;
    try {
      state = JSON.parse(text);
    } catch (err) {
      throw new Error(`the state file ${this.stateFile} is not JSON: ${err.message}`);
    }
    for (const s of Array.isArray(state.sessions) ? state.sessions : []) {
      const valid = s && Number.isInteger(s.id) && Number.isInteger(s.uid)
        && typeof s.token === 'string' && /^[0-9a-f]{48}$/.test(s.token);
      if (!valid) continue;
      this.byToken.set(s.token, { id: s.id, uid: s.uid, token: s.token,
        createdAt: Number(s.createdAt) || Date.now(), lastSeen: Number(s.lastSeen) || Date.now() });
      this.nextId = Math.max(this.nextId, s.id + 1);
    }
  }

  save() {
    if (!this.stateFile) return;
    const sessions = Array.from(this.byToken.values()).map((s) => ({
      id: s.id, uid: s.uid, token: s.token, createdAt: s.createdAt, lastSeen: s.lastSeen,
    }));
    const temporary = path.join(path.dirname(this.stateFile),
      `.${path.basename(this.stateFile)}.${process.pid}.tmp`);
    fs.writeFileSync(temporary, JSON.stringify({ sessions }), { mode: 0o600 });
    fs.renameSync(temporary, this.stateFile);
  }

  /** Starts a session for the user id and returns it ({id, uid, token, createdAt}). */
  create(uid) {
    const session = {
      id: this.nextId++,
      uid,
      token: crypto.randomBytes(24).toString('hex'),
      createdAt: Date.now(),
      lastSeen: Date.now(),
    };
    this.byToken.set(session.token, session);
    this.save();
    return session;
  }

  /** The live session named by the uid and token header values, or null. */
  check(uidHeader, tokenHeader) {
    if (typeof uidHeader !== 'string' || typeof tokenHeader !== 'string') return null;
    const session = this.byToken.get(tokenHeader);
    if (!session || String(session.uid) !== uidHeader.trim()) return null;
    session.lastSeen = Date.now();
    return session;
  }

  /** Ends one session (log-out). */
  end(session) {
    if (this.byToken.delete(session.token)) {
      this.save();
      this.emit('ended', session);
    }
  }

  /**
   * Ends the sessions that match: {all: true}, {uid}, or {sessionId}. Returns the ended sessions
   * in the form of `list`.
   */
  expire({ all = false, uid, sessionId } = {}) {
    const ended = [];
    for (const session of Array.from(this.byToken.values())) {
      const hit = all
        || (uid !== undefined && session.uid === uid)
        || (sessionId !== undefined && session.id === sessionId);
      if (hit) {
        this.end(session);
        ended.push(describe(session));
      }
    }
    return ended;
  }

  /** The live sessions without their tokens. */
  list() {
    return Array.from(this.byToken.values()).map(describe);
  }

  get size() {
    return this.byToken.size;
  }
}

function describe(session) {
  return {
    sessionId: session.id,
    uid: session.uid,
    createdAt: session.createdAt,
    lastSeen: session.lastSeen,
  };
}

module.exports = { Sessions };
