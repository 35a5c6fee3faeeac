#!/usr/bin/env node
// Test peer for the socket.io client: the official socket.io server on a loopback port.
//
//   node socketio_peer.js [--port N] [--ping-interval MS] [--ping-timeout MS]
//
// Port 0 (the default) picks a free port. Everything the peer sees goes to stdout as one JSON
// object per line ({"event": "...", ...}); commands come on stdin, one per line:
//   emit <event> <json>   emit the event with one JSON argument to every client of "/user"
//   count                 report the live connections of "/user" ({"event":"count","n":N})
//   drop                  cut every client's connection, without a namespace disconnect
//                         (clients reconnect)
//   kick                  disconnect every client from "/user" (clients do not reconnect)
//   stop                  close the server and every connection
//   start                 listen again on the same port
//   raw <text>            send the text as a raw WebSocket frame to every client
//   rawbin <hex>          send the bytes as a binary WebSocket frame to every client
// Namespace "/user": a client whose "token" header is "bad" is refused with the message
// "unauthorized" and data {"code":401}; the event "echo" is acknowledged with its own arguments.
// The peer exits when stdin closes.
'use strict';

const http = require('http');
const readline = require('readline');
const { Server } = require('socket.io');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? Number(process.argv[i + 1]) : fallback;
}

let port = option('--port', 0);
const pingInterval = option('--ping-interval', 25000);
const pingTimeout = option('--ping-timeout', 20000);

function report(event, fields) {
  process.stdout.write(JSON.stringify(Object.assign({ event }, fields)) + '\n');
}

let httpServer = null;
let io = null;

function start() {
  httpServer = http.createServer();
  io = new Server(httpServer, { transports: ['websocket'], pingInterval, pingTimeout });
  const user = io.of('/user');
  user.use((socket, next) => {
    if (socket.handshake.headers.token === 'bad') {
      const err = new Error('unauthorized');
      err.data = { code: 401 };
      next(err);
      return;
    }
    next();
  });
  user.on('connection', (socket) => {
    const headers = socket.handshake.headers;
    report('connection', { id: socket.id, uid: headers.uid ?? null, token: headers.token ?? null });
    socket.on('msg', (...args) => report('msg', { id: socket.id, args }));
    socket.on('echo', (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
      report('echo', { id: socket.id, args });
      if (ack) ack(...args);
    });
    socket.on('disconnect', (reason) => report('disconnect', { id: socket.id, reason }));
  });
  httpServer.listen(port, '127.0.0.1', () => {
    port = httpServer.address().port;
    report('listening', { port });
  });
}

function engineSockets() {
  return Array.from(io.of('/user').sockets.values()).map((s) => s.conn);
}

function stop(done) {
  if (!io) {
    done();
    return;
  }
  const server = io;
  io = null;
  server.close(() => done());
}

const commands = {
  emit(rest) {
    const space = rest.indexOf(' ');
    const name = space < 0 ? rest : rest.slice(0, space);
    const data = space < 0 ? undefined : JSON.parse(rest.slice(space + 1));
    io.of('/user').emit(name, data);
    report('emitted', { name });
  },
  count() {
    report('count', { n: io ? io.of('/user').sockets.size : 0 });
  },
  drop() {
    for (const conn of engineSockets()) conn.close();
    report('dropped', {});
  },
  kick() {
    io.of('/user').disconnectSockets(false);
    report('kicked', {});
  },
  stop() {
    stop(() => report('stopped', {}));
  },
  start() {
    if (!io) start();
  },
  raw(rest) {
    for (const conn of engineSockets()) conn.transport.socket.send(rest);
    report('sent', {});
  },
  rawbin(rest) {
    for (const conn of engineSockets()) conn.transport.socket.send(Buffer.from(rest, 'hex'));
    report('sent', {});
  },
};

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const space = line.indexOf(' ');
  const name = space < 0 ? line.trim() : line.slice(0, space);
  const rest = space < 0 ? '' : line.slice(space + 1);
  const command = commands[name];
  if (!command) {
    report('error', { message: `unknown command ${name}` });
    return;
  }
  try {
    command(rest);
  } catch (e) {
    report('error', { message: String(e) });
  }
}).on('close', () => process.exit(0));

start();
