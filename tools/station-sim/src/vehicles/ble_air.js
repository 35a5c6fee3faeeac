'use strict';
// The simulated Bluetooth LE air: a WebSocket endpoint, "/__sim/ble-air", on the simulator's own
// port. Each WebSocket client is one phone's central; it scans, connects, discovers services,
// enables notifications, reads and writes in JSON messages (README: "BLE air"), and the vehicles
// answer as peripherals: every vehicle advertises its bleName and serves the GATT layout below.
// Command frames written to the vehicle service drive the vehicle model; each valid one is
// answered by one state frame.

const { WsEndpoint } = require('../ws_endpoint');

const kPath = '/__sim/ble-air';
const kAdvertiseMs = 100; // one advertisement heard per 100 ms while scanning
const kDefaultConnectTimeoutMs = 10000;
const kRssi = -58;
const kMaxMessageBytes = 64 * 1024;

function shortUuid(hex4) {
  return `0000${hex4}-0000-1000-8000-00805f9b34fb`;
}

const Uuid = Object.freeze({
  genericAccess: shortUuid('1800'),
  deviceName: shortUuid('2a00'),
  genericAttribute: shortUuid('1801'),
  serviceChanged: shortUuid('2a05'),
  deviceInformation: shortUuid('180a'),
  manufacturerName: shortUuid('2a29'),
  vehicleService: 'b0a70001-5e1c-4c3a-9f00-2d6e5c1a7b01',
  vehicleState: 'b0a70002-5e1c-4c3a-9f00-2d6e5c1a7b01',
  vehicleCommand: 'b0a70003-5e1c-4c3a-9f00-2d6e5c1a7b01',
});

const kLayouts = ['vehicle-last', 'extra-service-after'];
const kAdapterStates = ['on', 'off', 'turningOff'];

function props(list) {
  const all = ['read', 'write', 'writeWithoutResponse', 'notify', 'indicate'];
  return Object.fromEntries(all.map((p) => [p, list.includes(p)]));
}

/** The services of a vehicle in the order a discovery lists them. */
function gattLayout(layout) {
  const services = [
    { uuid: Uuid.genericAccess, characteristics: [{ uuid: Uuid.deviceName, properties: props(['read']) }] },
    { uuid: Uuid.genericAttribute, characteristics: [{ uuid: Uuid.serviceChanged, properties: props(['indicate']) }] },
    {
      uuid: Uuid.vehicleService,
      characteristics: [
        { uuid: Uuid.vehicleState, properties: props(['notify', 'read']) },
        { uuid: Uuid.vehicleCommand, properties: props(['writeWithoutResponse']) },
      ],
    },
  ];
  if (layout === 'extra-service-after') {
    services.push({
      uuid: Uuid.deviceInformation,
      characteristics: [{ uuid: Uuid.manufacturerName, properties: props(['read']) }],
    });
  }
  return services;
}

/** The one's-complement checksum of frame bytes 0-6. */
function checksum(bytes) {
  let sum = 0;
  for (let i = 0; i < 7; i++) sum += bytes[i];
  return (sum & 0xff) ^ 0xff;
}

function signedByte(b) {
  return b >= 128 ? b - 256 : b;
}

/**
 * Checks one write to the command characteristic: 10 bytes, a frame of 8 with a valid checksum
 * followed by 13 10. Returns {frame} or {reason} for a write that is dropped.
 */
function parseCommandWrite(value) {
  if (value.length !== 10) return { reason: `length ${value.length}, not 10` };
  if (value[8] !== 13 || value[9] !== 10) return { reason: 'not ended by 13 10' };
  const frame = value.slice(0, 8);
  if (checksum(frame) !== frame[7]) return { reason: 'bad checksum' };
  return { frame };
}

/** Reads a command frame into the vehicle's command input. */
function commandOfFrame(frame, clientId) {
  const throttle = signedByte(frame[1]);
  return {
    transport: 'ble',
    clientId,
    engage: (frame[0] & 1) === 1,
    quit: false,
    drive: {
      throttle: Math.abs(throttle),
      brake: frame[2],
      steer: signedByte(frame[3]), // the phone sends the negated steering: positive is left
      gear: throttle > 0 ? 1 : throttle < 0 ? 2 : null,
    },
    fields: {
      requestControl: (frame[0] & 1) === 1,
      safety: (frame[0] & 2) === 2,
      throttle,
      brake: frame[2],
      steer: signedByte(frame[3]),
      seq: frame[5],
      echo: frame[6],
      bytes: frame,
    },
  };
}

function isBytes(value) {
  return Array.isArray(value) && value.every((b) => Number.isInteger(b) && b >= 0 && b <= 255);
}

class AirError extends Error {}

/** One connection from a central to a vehicle. */
class Link {
  constructor(client, vehicle, number) {
    this.client = client;
    this.vehicle = vehicle;
    this.deviceId = client.air.deviceIdOf(vehicle);
    this.clientId = `ble-${client.number}-${number}`;
    this.connected = false;
    this.notifying = new Set();
    this.counter = 0; // byte 6 of the state frames: changes with every frame
    this.timers = new Set();
    this.layout = vehicle.ble.layout; // a link keeps the layout it was connected with
  }

  holds() {
    return this.vehicle.holderKey() === `ble:${this.clientId}`;
  }

  /** A state frame: mode, grant bit, safety nibble, echoed sequence byte, changing byte. */
  stateFrame(seqByte = 0, safety = false) {
    this.counter = (this.counter + 1) & 0xff;
    const frame = [this.vehicle.mode, this.holds() ? 1 : 0, safety ? 0x10 : 0, 0, 0, seqByte, this.counter, 0];
    frame[7] = checksum(frame);
    return frame;
  }

  later(ms, fn) {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      fn();
    }, ms);
    this.timers.add(timer);
  }

  down() {
    this.connected = false;
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
    this.notifying.clear();
  }
}

/** One central (one WebSocket). */
class AirClient {
  constructor(air, ws, number) {
    this.air = air;
    this.ws = ws;
    this.number = number;
    this.links = new Map(); // deviceId -> Link
    this.linkCount = 0;
    this.scanTimer = null;
    this.scanStopTimer = null;
    this.scanIndex = 0;
    this.heard = []; // scan results gathered in this scan, the one heard last at the end
    this.pending = new Set(); // timers of connects in progress
  }

  send(message) {
    if (this.ws.readyState === this.ws.OPEN) this.ws.send(JSON.stringify(message));
  }

  onMessage(data) {
    let request;
    try {
      request = JSON.parse(data.toString('utf8'));
    } catch {
      this.send({ id: null, ok: false, error: 'not JSON' });
      return;
    }
    if (!request || typeof request !== 'object' || Array.isArray(request)) {
      this.send({ id: null, ok: false, error: 'not a JSON object' });
      return;
    }
    const id = request.id ?? null;
    const reply = (result) => this.send({ id, ok: true, ...result });
    const refuse = (err) => this.send({ id, ok: false, error: err.message });
    try {
      const handler = this.air.handlers[request.op];
      if (!handler || !Object.prototype.hasOwnProperty.call(this.air.handlers, request.op)) {
        throw new AirError(`unknown op: ${request.op}`);
      }
      const result = handler.call(this, request);
      if (result && typeof result.then === 'function') result.then(reply, refuse);
      else reply(result || {});
    } catch (err) {
      if (!(err instanceof AirError)) this.air.log(`ble air: ${err.stack || err}`);
      refuse(err);
    }
  }

  requireOn() {
    if (this.air.adapterState !== 'on') throw new AirError(`adapter ${this.air.adapterState}`);
  }

  link(request) {
    const link = this.links.get(request.deviceId);
    if (!link || !link.connected) throw new AirError(`not connected: ${request.deviceId}`);
    return link;
  }

  characteristic(link, request) {
    const service = gattLayout(link.layout).find((s) => s.uuid === String(request.service).toLowerCase());
    if (!service) throw new AirError(`no service ${request.service}`);
    const c = service.characteristics.find((x) => x.uuid === String(request.characteristic).toLowerCase());
    if (!c) throw new AirError(`no characteristic ${request.characteristic} in ${service.uuid}`);
    return { service: service.uuid, characteristic: c.uuid, properties: c.properties };
  }

  startScan(request) {
    this.requireOn();
    this.stopScan(false);
    this.heard = [];
    this.scanTimer = setInterval(() => this.advertise(), kAdvertiseMs);
    if (Number.isInteger(request.timeoutMs) && request.timeoutMs > 0) {
      this.scanStopTimer = setTimeout(() => this.stopScan(true), request.timeoutMs);
    }
  }

  stopScan(announce = true) {
    const was = this.scanTimer !== null;
    if (this.scanTimer) clearInterval(this.scanTimer);
    if (this.scanStopTimer) clearTimeout(this.scanStopTimer);
    this.scanTimer = null;
    this.scanStopTimer = null;
    if (was && announce) this.send({ event: 'scanStopped' });
  }

  /** One advertisement heard: the next advertising vehicle moves to the end of the results. */
  advertise() {
    const advertising = this.air.fleet.list().filter((v) => v.ble.advertise && v.bleName !== '');
    if (!advertising.length) return;
    const vehicle = advertising[this.scanIndex % advertising.length];
    this.scanIndex += 1;
    const deviceId = this.air.deviceIdOf(vehicle);
    const name = vehicle.ble.nameSpaces ? `  ${vehicle.bleName} ` : vehicle.bleName;
    this.heard = this.heard.filter((r) => r.deviceId !== deviceId);
    this.heard.push({ deviceId, name, rssi: kRssi });
    this.send({ event: 'scanResults', results: this.heard });
  }

  connect(request) {
    this.requireOn();
    const vehicle = this.air.vehicleOf(request.deviceId);
    if (!vehicle) throw new AirError(`unknown device ${request.deviceId}`);
    const existing = this.links.get(request.deviceId);
    if (existing && existing.connected) return {};
    const timeoutMs = Number.isInteger(request.timeoutMs) && request.timeoutMs > 0
      ? request.timeoutMs : kDefaultConnectTimeoutMs;
    const delay = vehicle.ble.connectDelayMs;
    return new Promise((resolve, reject) => {
      const finish = (fn) => {
        for (const t of timers) { clearTimeout(t); this.pending.delete(t); }
        fn();
      };
      const timers = [];
      timers.push(setTimeout(() => finish(() => reject(new AirError('timeout'))), timeoutMs));
      if (vehicle.ble.advertise && delay < timeoutMs) {
        timers.push(setTimeout(() => finish(() => {
          if (this.air.adapterState !== 'on' || this.air.fleet.get(vehicle.id) !== vehicle) {
            reject(new AirError('connection failed'));
            return;
          }
          this.linkCount += 1;
          const link = new Link(this, vehicle, this.linkCount);
          link.connected = true;
          this.links.set(link.deviceId, link);
          this.air.log(`ble air: central ${this.number} connected to vehicle ${vehicle.id} (${link.clientId})`);
          this.send({ event: 'connectionState', deviceId: link.deviceId, state: 'connected' });
          resolve({});
        }), delay));
      }
      for (const t of timers) this.pending.add(t);
    });
  }

  /** Ends a link: clean when the central asked for it, else the link was lost. */
  dropLink(link, clean) {
    if (!link.connected) return;
    link.down();
    this.links.delete(link.deviceId);
    const now = Date.now();
    this.air.fleet.trace.add(link.vehicle.id, 'disconnect', { transport: 'ble', clientId: link.clientId, clean }, now);
    if (link.holds()) link.vehicle.release(clean ? 'disconnect' : 'link dropped', now);
    this.send({ event: 'connectionState', deviceId: link.deviceId, state: 'disconnected' });
  }

  onWrite(link, value) {
    const vehicle = link.vehicle;
    const now = Date.now();
    const parsed = parseCommandWrite(value);
    if (!parsed.frame) {
      this.air.fleet.trace.add(vehicle.id, 'dropped frame', {
        transport: 'ble', clientId: link.clientId, value, reason: parsed.reason,
      }, now);
      return;
    }
    const cmd = commandOfFrame(parsed.frame, link.clientId);
    vehicle.command(cmd, now);
    const frame = link.stateFrame(parsed.frame[5], cmd.fields.safety);
    if (vehicle.ble.garble) frame[7] ^= 0x5a;
    link.lastState = frame;
    const notify = () => {
      if (!link.connected || !link.notifying.has(Uuid.vehicleState)) return;
      this.send({
        event: 'value', deviceId: link.deviceId, service: Uuid.vehicleService,
        characteristic: Uuid.vehicleState, value: frame,
      });
    };
    if (vehicle.ble.echoDelayMs > 0) link.later(vehicle.ble.echoDelayMs, notify);
    else notify();
  }

  closeAll() {
    this.stopScan(false);
    for (const t of this.pending) clearTimeout(t);
    this.pending.clear();
    for (const link of Array.from(this.links.values())) this.dropLink(link, false);
  }
}

/** The request handlers, called with the AirClient as `this`; each returns the reply's fields. */
const kHandlers = {
  adapterState() {
    return { state: this.air.adapterState };
  },
  startScan(request) {
    this.startScan(request);
    return {};
  },
  stopScan() {
    this.stopScan(true);
    return {};
  },
  connect(request) {
    return this.connect(request);
  },
  isConnected(request) {
    const link = this.links.get(request.deviceId);
    return { connected: Boolean(link && link.connected) };
  },
  discoverServices(request) {
    return { services: gattLayout(this.link(request).layout) };
  },
  setNotify(request) {
    const link = this.link(request);
    const c = this.characteristic(link, request);
    if (!c.properties.notify && !c.properties.indicate) throw new AirError('characteristic does not notify');
    if (request.enable === false) link.notifying.delete(c.characteristic);
    else link.notifying.add(c.characteristic);
    return {};
  },
  read(request) {
    const link = this.link(request);
    const c = this.characteristic(link, request);
    if (!c.properties.read) throw new AirError('characteristic is not readable');
    if (c.characteristic === Uuid.deviceName) return { value: Array.from(Buffer.from(link.vehicle.bleName, 'utf8')) };
    if (c.characteristic === Uuid.manufacturerName) return { value: Array.from(Buffer.from('station-sim', 'utf8')) };
    return { value: link.lastState || link.stateFrame() };
  },
  write(request) {
    const link = this.link(request);
    const c = this.characteristic(link, request);
    const withoutResponse = request.withoutResponse === true;
    if (withoutResponse ? !c.properties.writeWithoutResponse : !c.properties.write) {
      throw new AirError(`characteristic does not take a write ${withoutResponse ? 'without' : 'with'} response`);
    }
    if (!isBytes(request.value)) throw new AirError('value must be a list of bytes');
    if (c.characteristic === Uuid.vehicleCommand) this.onWrite(link, request.value);
    return {};
  },
  disconnect(request) {
    const link = this.links.get(request.deviceId);
    if (link) this.dropLink(link, true);
    return {};
  },
  clearGattCache() {
    return {};
  },
};

class BleAir {
  constructor(fleet, httpServer, { log = () => {} } = {}) {
    this.fleet = fleet;
    this.log = log;
    this.handlers = kHandlers;
    this.adapterState = 'on';
    this.clients = new Set();
    this.clientCount = 0;
    this.endpoint = new WsEndpoint(httpServer, kPath, {
      maxPayload: kMaxMessageBytes,
      onConnection: (ws) => this.onConnection(ws),
    });
    this.onReset = () => this.reset();
    this.onAttached = () => this.dropAll();
    fleet.on('reset', this.onReset);
    fleet.on('attached', this.onAttached);
  }

  deviceIdOf(vehicle) {
    // A fixed address per vehicle: C0:5E:00 followed by the id in hex.
    const hex = vehicle.id.toString(16).toUpperCase().padStart(6, '0').slice(-6);
    return `C0:5E:00:${hex.slice(0, 2)}:${hex.slice(2, 4)}:${hex.slice(4, 6)}`;
  }

  vehicleOf(deviceId) {
    return this.fleet.list().find((v) => this.deviceIdOf(v) === deviceId) || null;
  }

  onConnection(ws) {
    this.clientCount += 1;
    const client = new AirClient(this, ws, this.clientCount);
    this.clients.add(client);
    this.log(`ble air: central ${client.number} joined`);
    ws.on('message', (data) => client.onMessage(data));
    ws.on('close', () => {
      client.closeAll();
      this.clients.delete(client);
      this.log(`ble air: central ${client.number} left`);
    });
    ws.on('error', () => {});
    client.send({ event: 'adapterState', state: this.adapterState });
  }

  setAdapterState(state) {
    if (!kAdapterStates.includes(state)) throw new AirError(`adapter state must be one of ${kAdapterStates.join(', ')}`);
    this.adapterState = state;
    for (const client of this.clients) {
      if (state === 'off') client.closeAll();
      client.send({ event: 'adapterState', state });
    }
  }

  /** Links to a vehicle, over every central. */
  linksOf(vehicle) {
    const out = [];
    for (const client of this.clients) {
      for (const link of client.links.values()) if (link.vehicle === vehicle) out.push(link);
    }
    return out;
  }

  /** Drops every link to a vehicle as a lost link; returns how many there were. */
  dropLinks(vehicle) {
    const links = this.linksOf(vehicle);
    for (const link of links) link.client.dropLink(link, false);
    return links.length;
  }

  dropAll() {
    for (const client of this.clients) client.closeAll();
  }

  reset() {
    this.dropAll();
    this.setAdapterState('on');
  }

  status() {
    return {
      adapterState: this.adapterState,
      centrals: Array.from(this.clients).map((c) => ({
        number: c.number,
        scanning: c.scanTimer !== null,
        links: Array.from(c.links.values()).map((l) => ({
          deviceId: l.deviceId, vehicleId: l.vehicle.id, clientId: l.clientId, holds: l.holds(),
        })),
      })),
    };
  }

  close() {
    this.dropAll();
    for (const client of this.clients) client.ws.terminate();
    this.fleet.off('reset', this.onReset);
    this.fleet.off('attached', this.onAttached);
    this.endpoint.close();
  }
}

module.exports = {
  BleAir, AirError, Uuid, kPath, kLayouts, kAdapterStates, gattLayout, checksum,
  parseCommandWrite, commandOfFrame,
};
