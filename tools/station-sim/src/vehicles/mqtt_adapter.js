'use strict';
// The vehicles on MQTT: each listens on "remote_control_command_" + NNN for the app's
// RemoteControlCommand (decoded with the app's own schema file) and, while commands arrive,
// answers every 100 ms with its JSON state on "remote_control_state_" + NNN. "willtopic" is
// watched too: the broker publishes the app's will there when a phone vanishes without a
// clean disconnect.

const path = require('path');
const mqtt = require('mqtt');
const protobuf = require('protobufjs');
const { Gear } = require('./vehicle');

const kSchemaFile = path.join(__dirname, '..', '..', '..', '..', 'app', 'data', 'models',
  'remote_control_cmd.proto');
const kCommandType = 'apollo.remote_control.proto.RemoteControlCommand';
const kCommandPrefix = 'remote_control_command_';
const kStatePrefix = 'remote_control_state_';
const kWillTopic = 'willtopic';
const kDrivingModeAutoDrive = 1;
const kReconnectMs = 1000;

/** Loads the command message type from the app's schema. */
function loadCommandType(file = kSchemaFile) {
  return protobuf.loadSync(file).lookupType(kCommandType);
}

/**
 * Decodes command bytes into {message, fields}: `message` with the schema's defaults for absent
 * fields, `fields` only what the bytes carried (enums by name, 64-bit integers as decimal text).
 * Throws on bytes that are not a valid command.
 */
function decodeCommand(type, bytes) {
  const message = type.decode(bytes);
  const fields = type.toObject(message, { longs: String, enums: String, defaults: false });
  return { message, fields };
}

/** Turns a decoded command into the vehicle's command input. */
function commandInput(message, fields) {
  const driveId = fields.uniqueClientId ?? '0';
  const engage = message.enableRemoteEngage === true;
  const gear = [Gear.neutral, Gear.drive, Gear.reverse].includes(message.gearLocation)
    && Object.prototype.hasOwnProperty.call(fields, 'gearLocation') ? message.gearLocation : null;
  let brake = Number(message.brake) || 0;
  if (message.parkingBrake === true) brake = Math.max(brake, 30);
  return {
    transport: 'mqtt',
    clientId: String(driveId),
    engage: engage && message.drivingMode === kDrivingModeAutoDrive,
    quit: !engage,
    drive: {
      throttle: Number(message.throttle) || 0,
      brake,
      steer: Number(message.steeringTarget) || 0,
      gear,
    },
    timestampSec: message.header && Object.prototype.hasOwnProperty.call(fields.header || {}, 'timestampSec')
      ? message.header.timestampSec : undefined,
    fields,
  };
}

class MqttAdapter {
  constructor(fleet, { url, log = () => {}, schemaFile = kSchemaFile }) {
    this.fleet = fleet;
    this.url = url;
    this.log = (line) => log(`vehicles: ${line}`);
    this.type = loadCommandType(schemaFile);
    this.client = null;
    this.decodeFailures = 0;
    this.received = 0;
    this.published = 0;
    this.subscribed = [];
    this.errorLogged = false;
    this.onStep = (now) => this.publishStates(now);
    this.onAttached = () => { if (this.client && this.client.connected) this.subscribe(); };
  }

  start() {
    this.client = mqtt.connect(this.url, {
      protocolVersion: 4,
      clientId: `station-sim-vehicles-${process.pid}-${Date.now()}`,
      clean: true,
      reconnectPeriod: kReconnectMs,
      resubscribe: false, // subscribe() runs again on every connect
    });
    this.client.on('connect', () => {
      this.errorLogged = false;
      this.subscribe();
    });
    this.client.on('error', (err) => {
      if (!this.errorLogged) this.log(`MQTT ${this.url}: ${err.message}; retrying every ${kReconnectMs} ms`);
      this.errorLogged = true;
    });
    this.client.on('offline', () => {
      if (!this.errorLogged) this.log(`MQTT ${this.url}: broker not reachable; retrying every ${kReconnectMs} ms`);
      this.errorLogged = true;
    });
    this.client.on('message', (topic, payload) => this.onMessage(topic, payload));
    this.fleet.on('step', this.onStep);
    this.fleet.on('attached', this.onAttached);
  }

  subscribe() {
    const topics = [kWillTopic, ...this.fleet.list().map((v) => kCommandPrefix + v.nnn)];
    this.client.subscribe(topics, { qos: 1 }, (err) => {
      if (err) {
        this.log(`MQTT subscribe failed: ${err.message}`);
        return;
      }
      this.subscribed = topics;
      this.log(`MQTT ${this.url} subscribed to ${topics.length - 1} command topics and "${kWillTopic}"`);
    });
  }

  onMessage(topic, payload) {
    this.received += 1;
    const now = Date.now();
    if (topic === kWillTopic) {
      this.fleet.trace.add(null, 'will', { topic, payload: payload.toString('utf8') }, now);
      this.log(`will message on "${topic}": ${payload.toString('utf8')}`);
      return;
    }
    if (!topic.startsWith(kCommandPrefix)) return;
    const vehicle = this.fleet.byTopicNumber(topic.slice(kCommandPrefix.length));
    if (!vehicle) return;
    let decoded;
    try {
      decoded = decodeCommand(this.type, payload);
    } catch (err) {
      this.decodeFailures += 1;
      this.fleet.trace.add(vehicle.id, 'bad payload', {
        transport: 'mqtt', bytes: payload.length, error: err.message,
      }, now);
      this.log(`vehicle ${vehicle.id}: undecodable command of ${payload.length} bytes dropped (${err.message})`);
      return;
    }
    vehicle.command(commandInput(decoded.message, decoded.fields), now);
  }

  publishStates(now) {
    if (!this.client || !this.client.connected) return;
    for (const vehicle of this.fleet.list()) {
      if (!vehicle.answersNow(now)) continue;
      this.client.publish(kStatePrefix + vehicle.nnn, vehicle.stateText(now), { qos: 1 });
      this.published += 1;
    }
  }

  status() {
    return {
      url: this.url,
      connected: Boolean(this.client && this.client.connected),
      subscribed: this.subscribed,
      received: this.received,
      published: this.published,
      decodeFailures: this.decodeFailures,
    };
  }

  async close() {
    this.fleet.off('step', this.onStep);
    this.fleet.off('attached', this.onAttached);
    if (this.client) await this.client.endAsync(true);
    this.client = null;
  }
}

module.exports = { MqttAdapter, loadCommandType, decodeCommand, commandInput, kSchemaFile };
