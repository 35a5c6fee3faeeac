'use strict';
// The phone's side of the simulated vehicles, for the tests: MQTT commands encoded as the app
// encodes them, and a central on the BLE air.

const mqtt = require('mqtt');
const WebSocket = require('ws');
const { loadCommandType } = require('../src/vehicles/mqtt_adapter');
const { withTimeout } = require('./harness');

const kCommandType = loadCommandType();

/**
 * The bytes of one RemoteControlCommand as the cellular panel sends it. Driving by default;
 * quit: true gives the quitting command. driveId is decimal text (64-bit).
 */
function encodeCommand({
  driveId, seq = 1, ts = Date.now() / 1000, quit = false, throttle = 0, brake = 0, steer = 0,
  gear = 'GEAR_DRIVE', safety = false,
}) {
  const message = kCommandType.fromObject({
    header: { timestampSec: ts, moduleName: 'RemoteControl', sequenceNum: seq },
    throttle,
    brake,
    steeringTarget: steer,
    drivingMode: quit ? 'READY' : 'COMPLETE_AUTO_DRIVE',
    gearLocation: gear,
    parkingBrake: quit,
    uniqueClientId: driveId,
    autoDriveSwitch: false,
    enableRemoteEngage: !quit,
    enableSafety: safety,
    source: 'MOBILE_PHONE',
  });
  return Buffer.from(kCommandType.encode(message).finish());
}

/** An MQTT client that keeps every state message it receives. */
class StateListener {
  constructor(client) {
    this.client = client;
    this.messages = []; // {topic, text, at}
    this.waiters = [];
    client.on('message', (topic, payload) => {
      const message = { topic, text: payload.toString('utf8'), at: Date.now() };
      this.messages.push(message);
      this.waiters = this.waiters.filter((w) => !w(message));
    });
  }

  static async connect(url, topics) {
    const client = await mqtt.connectAsync(url, { protocolVersion: 4, reconnectPeriod: 0 });
    await client.subscribeAsync(topics, { qos: 1 });
    return new StateListener(client);
  }

  publish(topic, bytes) {
    return this.client.publishAsync(topic, bytes, { qos: 0 });
  }

  /** The first message on `topic` arriving from now on whose text passes `test`. */
  next(topic, test = () => true, what = `a message on ${topic}`) {
    return withTimeout(new Promise((resolve) => {
      this.waiters.push((m) => {
        if (m.topic !== topic || !test(m.text)) return false;
        resolve(m.text);
        return true;
      });
    }), what);
  }

  end() {
    return this.client.endAsync(true);
  }
}

/** A central on the BLE air: requests get replies by id; events are kept and can be awaited. */
class AirCentral {
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.replies = new Map();
    this.events = [];
    this.waiters = [];
    ws.on('message', (data) => {
      const message = JSON.parse(data.toString('utf8'));
      if (message.event) {
        this.events.push(message);
        this.waiters = this.waiters.filter((w) => !w(message));
      } else if (this.replies.has(message.id)) {
        this.replies.get(message.id)(message);
        this.replies.delete(message.id);
      }
    });
  }

  static connect(port) {
    const ws = new WebSocket(`ws://127.0.0.1:${port}/__sim/ble-air`);
    return withTimeout(new Promise((resolve, reject) => {
      ws.once('open', () => resolve(new AirCentral(ws)));
      ws.once('error', reject);
    }), 'the BLE air');
  }

  /** Sends a request and resolves with its reply ({id, ok, ...} or {id, ok: false, error}). */
  request(op, fields = {}) {
    const id = this.nextId++;
    const reply = new Promise((resolve) => this.replies.set(id, resolve));
    this.ws.send(JSON.stringify({ id, op, ...fields }));
    return withTimeout(reply, `the reply to ${op}`, 15000);
  }

  /** The first event (from now on) that passes `test`. */
  nextEvent(test, what = 'an event') {
    return withTimeout(new Promise((resolve) => {
      this.waiters.push((e) => (test(e) ? (resolve(e), true) : false));
    }), what);
  }

  close() {
    this.ws.close();
  }
}

/** The one's-complement checksum of frame bytes 0-6. */
function checksum(bytes) {
  return (bytes.slice(0, 7).reduce((a, b) => a + b, 0) & 0xff) ^ 0xff;
}

/** A command frame as the phone writes it: 8 bytes with the checksum, then 13 10. */
function commandWrite({
  request = false, safety = false, throttle = 0, brake = 0, steerByte = 0, seqByte = 15, echo = 0,
}) {
  const frame = [(request ? 1 : 0) | (safety ? 2 : 0), throttle & 0xff, brake & 0xff, steerByte & 0xff, 0,
    seqByte, echo, 0];
  frame[7] = checksum(frame);
  return [...frame, 13, 10];
}

module.exports = { encodeCommand, StateListener, AirCentral, commandWrite, checksum };
