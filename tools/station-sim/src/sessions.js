'use strict';
// Login sessions: one per successful login, identified to the client by a random token.

const crypto = require('crypto');
const { EventEmitter } = require('events');

/**
 * The sessions the simulator issued. A request or socket counts as logged in when its "uid" and
 * "token" headers name a live session. Emits "ended" (session) when a session is logged out or
 * expired. Tokens never leave this class except in the login reply.
 */
class Sessions extends EventEmitter {
  constructor() {
    super();
    this.byToken = new Map();
    this.nextId = 1;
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
    if (this.byToken.delete(session.token)) this.emit('ended', session);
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
