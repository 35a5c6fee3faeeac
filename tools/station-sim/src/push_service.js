'use strict';
// The phones' push service: a WebSocket endpoint, "/__sim/push-service", on the simulator's own
// port. Each WebSocket client is one phone's push stand-in. It registers and is given its
// registration id (the one it asks for, or a new one); the app on that phone then sends the id
// as the header "rid" of its requests. The `push` control hands a phone what a push service
// delivers: a notification, a tap on a notification, or a silent message.
//   phone -> service: {op: "register", registrationId}   ("" or absent: the service assigns one)
//   service -> phone: {op: "registered", registrationId}
//                     {op: "deliver", event, message}
// event is "receiveNotification", "openNotification" or "receiveMessage"; message is
// {title (when given), extras: {orderIds (when given)}}.

const crypto = require('crypto');
const { WsEndpoint } = require('./ws_endpoint');
const { ApiError, Codes } = require('./envelope');

const kPath = '/__sim/push-service';
const kMaxMessageBytes = 4 * 1024;
const kMaxRegistrationIdChars = 64;
const kMaxReportedUids = 20;

/** The `push` control's kinds and the events they deliver. */
const kEventOfKind = Object.freeze({
  notification: 'receiveNotification',
  open: 'openNotification',
  message: 'receiveMessage',
});

class Device {
  constructor(service, ws) {
    this.service = service;
    this.ws = ws;
    this.registrationId = null;
    this.connectedAt = Date.now();
    this.delivered = 0;
  }

  send(message) {
    if (this.ws.readyState === 1) this.ws.send(JSON.stringify(message));
  }

  onMessage(text) {
    let msg;
    try {
      msg = JSON.parse(text);
    } catch {
      return this.service.log('push: a message that is not JSON, dropped');
    }
    if (!msg || msg.op !== 'register') return undefined;
    const asked = typeof msg.registrationId === 'string' ? msg.registrationId.trim() : '';
    this.registrationId = asked && asked.length <= kMaxRegistrationIdChars ? asked : this.service.newId();
    this.service.log(`push: a phone registered as ${this.registrationId}`);
    this.send({ op: 'registered', registrationId: this.registrationId });
    return undefined;
  }
}

class PushService {
  constructor(httpServer, { log = () => {} } = {}) {
    this.log = log;
    this.devices = new Set();
    this.reportedBy = new Map(); // registration id -> Set of user ids whose requests carried it
    this.endpoint = new WsEndpoint(httpServer, kPath, {
      maxPayload: kMaxMessageBytes,
      onConnection: (ws) => this.onConnection(ws),
    });
  }

  onConnection(ws) {
    const device = new Device(this, ws);
    this.devices.add(device);
    ws.on('message', (data) => device.onMessage(data.toString()));
    ws.on('close', () => this.devices.delete(device));
  }

  newId() {
    // Shaped like the ids a push service hands out: 19 hexadecimal characters.
    return crypto.randomBytes(10).toString('hex').slice(0, 19);
  }

  /** Notes that a request of user `uid` carried the registration id `rid` (header "rid"). */
  noteReported(rid, uid) {
    if (!rid || uid === null || uid === undefined) return;
    if (!this.reportedBy.has(rid)) this.reportedBy.set(rid, new Set());
    const uids = this.reportedBy.get(rid);
    if (uids.size < kMaxReportedUids) uids.add(uid);
  }

  registered() {
    return Array.from(this.devices).filter((d) => d.registrationId !== null);
  }

  /** The registered phones, oldest first. */
  list() {
    return this.registered().map((d) => ({
      registrationId: d.registrationId,
      connectedAt: d.connectedAt,
      reportedBy: Array.from(this.reportedBy.get(d.registrationId) || []),
      delivered: d.delivered,
    }));
  }

  /**
   * Delivers one push of `kind` (see kEventOfKind) to the phones registered as `rid`, or to every
   * registered phone when `rid` is empty. Returns {event, message, sentTo: [registration ids]}.
   */
  push({ kind, rid, title, orderIds }) {
    const event = kEventOfKind[kind];
    if (!event) throw new ApiError(Codes.badField, `kind 必须是 ${Object.keys(kEventOfKind).join(', ')}`);
    const targets = this.registered().filter((d) => !rid || d.registrationId === rid);
    if (!targets.length) {
      throw new ApiError(Codes.noSuchOrder, rid ? `没有注册为 ${rid} 的手机` : '没有手机连接推送服务');
    }
    const message = {};
    if (title !== undefined) message.title = String(title);
    message.extras = orderIds === undefined ? {} : { orderIds: String(orderIds) };
    for (const device of targets) {
      device.send({ op: 'deliver', event, message });
      device.delivered += 1;
      this.log(`push: ${event} to ${device.registrationId}`);
    }
    return { event, message, sentTo: targets.map((d) => d.registrationId) };
  }

  close() {
    for (const device of this.devices) device.ws.terminate();
    this.endpoint.close();
  }
}

const kPushCommands = {
  push: {
    positional: ['kind'],
    help: `hand the phones what a push service delivers: kind= ${Object.keys(kEventOfKind).join(' | ')} `
      + '(a notification, a tap on one, a silent message), title=, orderIds= ("900004,900005"); '
      + 'rid= the registration id of one phone (default: every registered phone)',
    run: (sim, args) => sim.pushService.push({
      kind: String(args.kind ?? ''),
      rid: args.rid === undefined ? '' : String(args.rid).trim(),
      title: args.title,
      orderIds: args.orderIds,
    }),
  },
  'push-devices': {
    positional: [],
    help: 'the phones registered with the push service: registration id, the users whose requests carried it'
      + ' as "rid", pushes delivered',
    run: (sim) => sim.pushService.list(),
  },
};

module.exports = { PushService, kPath, kPushCommands, kEventOfKind };
