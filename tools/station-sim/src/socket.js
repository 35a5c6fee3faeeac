'use strict';
// The socket.io side: namespace "/user", where a logged-in app receives "order_count".

const { Server } = require('socket.io');

const kNamespace = '/user';
const kMaxMsgLogChars = 200;

function shopRoom(shopId) {
  return `shop:${shopId}`;
}

/**
 * Serves namespace "/user" on the simulator's HTTP server. A connection must carry the "uid" and
 * "token" headers of a live session in its handshake, or it is refused with the connect error
 * "unauthorized" (data {code: 1001}). A connection joins the room of its user's shop, which gets
 * "order_count" whenever the shop's counters change and on every periodic tick.
 */
class SocketHub {
  constructor(httpServer, sim) {
    this.sim = sim;
    this.io = new Server(httpServer, { serveClient: false });
    this.nsp = this.io.of(kNamespace);
    this.received = []; // the "msg" events received, newest last (bounded)
    // The app only ever joins "/user"; the main namespace serves nobody.
    this.io.use((socket, next) => next(new Error('unknown namespace')));
    this.nsp.use((socket, next) => this.authorize(socket, next));
    this.nsp.on('connection', (socket) => this.onConnection(socket));
  }

  authorize(socket, next) {
    const { uid, token } = socket.handshake.headers;
    const session = this.sim.sessions.check(uid, token);
    const account = session && this.sim.station.accountById.get(session.uid);
    if (!account) {
      this.sim.log(`socket ${kNamespace}: refused a connection without a valid session`);
      const err = new Error('unauthorized');
      err.data = { code: 1001, msg: '登录已失效' };
      next(err);
      return;
    }
    socket.data.sessionId = session.id;
    socket.data.uid = account.id;
    socket.data.shopId = account.shopId ?? null;
    socket.data.connectedAt = Date.now();
    socket.data.msgCount = 0;
    next();
  }

  onConnection(socket) {
    const { uid, shopId } = socket.data;
    if (shopId !== null) socket.join(shopRoom(shopId));
    this.sim.log(`socket ${kNamespace}: uid ${uid} connected (shop ${shopId})`);
    socket.on('msg', (...args) => {
      socket.data.msgCount += 1;
      const text = JSON.stringify(args.filter((a) => typeof a !== 'function'));
      this.received.push({ uid, at: Date.now(), args: JSON.parse(text) });
      if (this.received.length > 100) this.received.shift();
      this.sim.log(`socket ${kNamespace}: "msg" from uid ${uid}: ${text.slice(0, kMaxMsgLogChars)}`);
    });
    socket.on('disconnect', (reason) => {
      this.sim.log(`socket ${kNamespace}: uid ${uid} disconnected (${reason})`);
    });
  }

  /** Sends the shop's counters as "order_count" to its connections; returns how many got it. */
  emitCounts(shopId) {
    const room = this.nsp.adapter.rooms.get(shopRoom(shopId));
    const receivers = room ? room.size : 0;
    if (receivers) this.nsp.to(shopRoom(shopId)).emit('order_count', this.sim.station.counts(shopId));
    return receivers;
  }

  /** Sends "order_count" to every shop that has a connection. */
  emitAllCounts() {
    const shops = new Set();
    for (const socket of this.nsp.sockets.values()) {
      if (socket.data.shopId !== null) shops.add(socket.data.shopId);
    }
    let receivers = 0;
    for (const shopId of shops) receivers += this.emitCounts(shopId);
    return receivers;
  }

  /** Closes the connections of an ended session (server-side namespace disconnect). */
  disconnectSession(sessionId) {
    for (const socket of Array.from(this.nsp.sockets.values())) {
      if (socket.data.sessionId === sessionId) socket.disconnect(true);
    }
  }

  /** The live connections of "/user". */
  list() {
    return Array.from(this.nsp.sockets.values()).map((s) => ({
      id: s.id,
      uid: s.data.uid,
      shopId: s.data.shopId,
      sessionId: s.data.sessionId,
      connectedAt: s.data.connectedAt,
      msgCount: s.data.msgCount,
    }));
  }

  close() {
    return new Promise((resolve) => {
      this.io.close(() => resolve());
    });
  }
}

module.exports = { SocketHub, kNamespace };
