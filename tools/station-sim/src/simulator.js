'use strict';
// The simulator: one HTTP server on a loopback port serving the API, the control paths and the
// socket.io namespace, over one in-memory station.

const http = require('http');
const path = require('path');
const { URL } = require('url');

const { ApiError, Codes, fail, ok } = require('./envelope');
const exactJson = require('./exact_json');
const { decodeBody, paramsOf, readBody } = require('./request');
const { Router } = require('./router');
const { Sessions } = require('./sessions');
const { SocketHub } = require('./socket');
const { Station } = require('./station');
const { kControlPrefix, runCommand } = require('./control');
const { OrderTicker } = require('./ticker');
const { Wire } = require('./wire');
const { servePhoto } = require('./photos');
const { servePage } = require('./pages');
const { VehicleFleet } = require('./vehicles/fleet');
const { BleAir, kPath: kBleAirPath } = require('./vehicles/ble_air');
const { RtcRooms } = require('./rtc_rooms');
const { PushService } = require('./push_service');
const { UpdateServer } = require('./update_server');
const { enlargeTexts } = require('./huge_texts');

/** Thrown by a request whose connection a test asked to drop: no reply is sent. */
class Dropped extends Error {}

const kHost = '127.0.0.1';
const kDefaultFixture = path.join(__dirname, '..', 'fixtures', 'station.json');
const kRoutesDir = path.join(__dirname, '..', 'routes');
const kDefaultCountIntervalMs = 5000;
const kMaxAppLogs = 1000;

/**
 * The station simulator. Options: port (0 picks a free one), fixture (path), countIntervalMs
 * (period of the "order_count" push; 0 turns it off), log (a function taking one line),
 * mqttUrl (the broker of the simulated vehicles; without it they are on the BLE air only),
 * updatePort (the app update server's own port, 0 picks a free one; null: no update server),
 * hugeTexts (the size every display text of a reply is enlarged to; 0: none).
 */
class Simulator {
  constructor({ port = 0, fixture = kDefaultFixture, countIntervalMs = kDefaultCountIntervalMs,
    orderTickMs = 0, seed = 1, log = () => {}, mqttUrl = null, stateFile = null, updatePort = null,
    hugeTexts = 0 } = {}) {
    this.requestedPort = port;
    this.fixture = fixture;
    this.countIntervalMs = countIntervalMs;
    this.log = log;
    this.port = null;
    // With a size (UTF-16 units), every display text of the API's replies is enlarged to it
    // (huge_texts.js); 0 sends the texts as they are.
    this.hugeTexts = hugeTexts;
    this.appLogs = []; // {receivedAt, uid, record}, newest last, bounded by kMaxAppLogs
    this.sessions = new Sessions({ stateFile });
    this.wire = new Wire();
    this.ticker = new OrderTicker(this, { intervalMs: orderTickMs, seed });
    this.router = new Router().loadDir(kRoutesDir);
    this.setStation(Station.fromFile(fixture));
    this.server = http.createServer((req, res) => {
      this.handle(req, res).catch((err) => this.internalError(res, err));
    });
    this.sockets = new SocketHub(this.server, this);
    this.sessions.on('ended', (session) => this.sockets.disconnectSession(session.id));
    this.timer = null;
    this.vehicles = new VehicleFleet(this.station, { log });
    this.bleAir = new BleAir(this.vehicles, this.server, { log });
    this.rtcRooms = new RtcRooms(this.server, { log });
    this.pushService = new PushService(this.server, { log });
    this.updatePort = updatePort;
    this.updateServer = updatePort === null ? null : new UpdateServer({ log });
    this.mqtt = null;
    if (mqttUrl) {
      // The MQTT client and the protobuf runtime load only when there is a broker to talk to.
      const { MqttAdapter } = require('./vehicles/mqtt_adapter');
      this.mqtt = new MqttAdapter(this.vehicles, { url: mqttUrl, log });
    }
  }

  setStation(station) {
    if (this.station) this.station.removeAllListeners('counts-changed');
    this.station = station;
    if (this.port) station.photoBase = `http://${kHost}:${this.port}`;
    if (this.vehicles) this.vehicles.attach(station);
    station.on('counts-changed', (shopId) => {
      if (this.sockets) this.sockets.emitCounts(shopId);
    });
  }

  /** Rebuilds the station from the fixture file and pushes every shop's counters. */
  resetStation() {
    this.setStation(Station.fromFile(this.fixture));
    this.ticker.reseed();
    this.sockets.emitAllCounts();
    this.log('station reset from the fixture');
  }

  /** Remembers the records of one log upload. */
  storeAppLogs(uid, records) {
    const receivedAt = Date.now();
    for (const record of records) this.appLogs.push({ receivedAt, uid, record });
    if (this.appLogs.length > kMaxAppLogs) this.appLogs.splice(0, this.appLogs.length - kMaxAppLogs);
  }

  listen() {
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(this.requestedPort, kHost, () => {
        this.server.off('error', reject);
        this.port = this.server.address().port;
        this.station.photoBase = `http://${kHost}:${this.port}`;
        this.ticker.start();
        if (this.countIntervalMs > 0) {
          this.timer = setInterval(() => this.sockets.emitAllCounts(), this.countIntervalMs);
          this.timer.unref();
        }
        this.vehicles.start();
        this.log(`vehicles: BLE air on ws://${kHost}:${this.port}${kBleAirPath}`);
        if (this.mqtt) this.mqtt.start();
        else this.log('vehicles: MQTT off (no --mqtt-url); the vehicles answer on the BLE air only');
        resolve(this.port);
      });
    }).then(async (port) => {
      if (this.updateServer) await this.updateServer.listen(this.updatePort);
      return port;
    });
  }

  async close() {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
    this.ticker.stop();
    this.vehicles.stop();
    this.bleAir.close();
    this.rtcRooms.close();
    this.pushService.close();
    if (this.updateServer) await this.updateServer.close();
    if (this.mqtt) await this.mqtt.close();
    await this.sockets.close(); // closes the HTTP server too
  }

  async handle(req, res) {
    const started = Date.now();
    const url = new URL(req.url, `http://${kHost}`);
    const pathname = url.pathname;
    if (servePhoto(this, req, res, pathname)) return;
    if (servePage(req, res, pathname)) return;
    let reply;
    let status = 200;
    try {
      if (pathname.startsWith(kControlPrefix)) {
        const args = await this.readArgs(req, url);
        reply = ok(runCommand(this, pathname.slice(kControlPrefix.length), args.params));
      } else {
        reply = ok(await this.dispatch(req, url));
      }
    } catch (err) {
      if (err instanceof Dropped) {
        this.log(`${req.method} ${pathname} dropped without a reply`);
        req.socket.destroy();
        return;
      }
      if (!(err instanceof ApiError)) throw err;
      reply = fail(err.code, err.message);
      status = err.httpStatus;
    }
    if (req.simHold && !(await this.wire.hold(req.simSeq, pathname, res))) {
      this.log(`${req.method} ${pathname} held; the client went away before its release`);
      return;
    }
    if (req.simDelayMs) await new Promise((resolve) => setTimeout(resolve, req.simDelayMs));
    this.send(res, status, reply);
    if (!pathname.startsWith(kControlPrefix)) {
      const warn = status === 404 ? ' (not simulated)' : '';
      const ms = Date.now() - started;
      this.log(`${req.method} ${pathname} -> ${status} code ${reply.code} in ${ms} ms${warn}`);
    }
  }

  async readArgs(req, url) {
    const body = decodeBody(await readBody(req), req.headers['content-type']);
    return { body, params: paramsOf(url.searchParams, body) };
  }

  /** Runs the API route of a request and returns its "data"; throws ApiError for refusals. */
  async dispatch(req, url) {
    const { route, allowed } = this.router.lookup(req.method, url.pathname);
    if (!route) {
      req.resume();
      if (allowed) {
        throw new ApiError(Codes.badMethod, `${url.pathname} 只接受 ${allowed.join(', ')}`, 405);
      }
      throw new ApiError(Codes.notFound, `模拟器没有这个接口: ${url.pathname}`, 404);
    }
    let session = null;
    let account = null;
    if (route.auth) {
      const { uid, token } = req.headers;
      if (uid === undefined || token === undefined) {
        req.resume();
        throw new ApiError(Codes.loginExpired, '请先登录');
      }
      session = this.sessions.check(uid, token);
      account = session && this.station.accountById.get(session.uid);
      if (!account) {
        req.resume();
        throw new ApiError(Codes.loginExpired, '登录已失效,请重新登录');
      }
    } else if (req.headers.uid !== undefined && req.headers.token !== undefined) {
      // A public path still knows who sent it when the headers name a live session.
      session = this.sessions.check(req.headers.uid, req.headers.token);
      account = (session && this.station.accountById.get(session.uid)) || null;
    }
    const { body, params } = await this.readArgs(req, url);
    this.wire.record(req, url, body, params, session ? session.uid : null);
    // The registration id the app's push service gave it, as the app reports it.
    if (session && typeof req.headers.rid === 'string') this.pushService.noteReported(req.headers.rid, session.uid);
    const rule = this.wire.take(url.pathname);
    req.simSeq = this.wire.seq;
    req.simHold = rule.hold;
    req.simDelayMs = rule.delayMs;
    if (rule.drop) throw new Dropped();
    if (rule.fail) throw new ApiError(rule.fail.code, rule.fail.msg);
    const data = await route.handler({
      sim: this,
      station: this.station,
      sessions: this.sessions,
      headers: req.headers,
      method: req.method,
      path: url.pathname,
      params,
      body,
      session,
      account,
    });
    const out = data === undefined ? {} : data;
    // A reply that succeeds but lacks one key, as a server may send it.
    if (rule.missing && out && typeof out === 'object') delete out[rule.missing];
    return this.hugeTexts > 0 ? enlargeTexts(out, this.hugeTexts) : out;
  }

  send(res, status, reply) {
    if (res.headersSent) return;
    const text = exactJson.stringify(reply);
    res.writeHead(status, {
      'Content-Type': 'application/json; charset=utf-8',
      'Content-Length': Buffer.byteLength(text),
    });
    res.end(text);
  }

  internalError(res, err) {
    this.log(`internal error: ${err && err.stack ? err.stack : err}`);
    this.send(res, 500, fail(Codes.internal, `模拟器内部错误: ${err && err.message}`));
  }
}

module.exports = { Simulator, kDefaultFixture, kDefaultCountIntervalMs, kHost };
