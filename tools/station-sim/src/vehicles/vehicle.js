'use strict';
// The simulated vehicle: one model per vehicle of the station, driven by remote-control commands
// that arrive over MQTT (a cellular drive) or over the simulated Bluetooth air (a BLE link).
// A model decides who controls it, moves by a simple bicycle model every step and writes what it
// received and did to the remote-control trace. The station's vehicle record follows the model
// (location, heading, "speed" in km/h), so every page that shows the vehicle sees it move.

/** Driving modes as the vehicle reports them. */
const Mode = Object.freeze({ ready: 0, onSite: 4, remote: 5, phone: 8 });
/** Gear positions, numbered as in the command message. */
const Gear = Object.freeze({ neutral: 0, drive: 1, reverse: 2 });

const kMaxThrottle = 30; // throttle 30 asks for kMaxSpeed
const kMaxSpeed = 3; // m/s
const kAcceleration = 1; // m/s², towards a higher target speed
const kCoastDeceleration = 0.5; // m/s², towards a lower target speed without braking
const kBrakeDecelerationPerUnit = 2 / 30; // brake 30 gives 2 m/s²
const kBrakeThreshold = 0.05;
const kWheelBase = 1.6; // m
const kMaxSteerAngle = Math.PI / 6; // front wheel angle at steering 100
const kMetresPerDegree = 111320;
const kWatchdogMs = 500; // no command for this long while controlled: brake to rest
const kStateWindowMs = 3000; // state goes out while a command arrived within this window
/** The drive id of the simulated "other" phone that can be made to hold a vehicle. */
const kOtherDriveId = '1700000000999';

function clamp(value, low, high) {
  return Math.min(high, Math.max(low, value));
}

function finiteOr(value, fallback) {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

/** The topic number of a vehicle: its id + 5, padded with "0" to at least three digits. */
function topicNumber(vehicleId) {
  return String(vehicleId + 5).padStart(3, '0');
}

function restInputs() {
  return { throttle: 0, brake: kMaxThrottle, steer: 0 };
}

/** The knobs of the remote-control controls, as they are after a reset. */
function defaultRcSettings() {
  return {
    refuseGrant: false, grantAfterMs: 0, stateLagMs: 0, silent: false, badPayload: null,
  };
}

function defaultBleSettings() {
  return {
    advertise: true, nameSpaces: false, connectDelayMs: 0, garble: false, echoDelayMs: 0,
    layout: 'vehicle-last',
  };
}

class Vehicle {
  /**
   * record: the station's vehicle object (changed in place as the vehicle moves).
   * trace: the shared Trace. log: a function taking one line.
   */
  constructor(record, { trace, log = () => {} }) {
    this.record = record;
    this.trace = trace;
    this.log = log;
    this.id = record.id;
    this.nnn = topicNumber(record.id);
    this.home = {
      location: record.location ? { lat: record.location.lat, lng: record.location.lng } : null,
      heading: finiteOr(record.heading, 0),
    };
    this.reset();
  }

  get bleName() {
    return typeof this.record.bleName === 'string' ? this.record.bleName : '';
  }

  /** Back to the fixture's position, at rest, ready, with nobody holding and default knobs. */
  reset() {
    this.mode = Mode.ready;
    this.holder = null; // {transport: "mqtt" | "ble" | "other", clientId: decimal text or link id}
    this.gear = Gear.neutral;
    this.speed = 0; // m/s, negative in reverse
    this.inputs = restInputs();
    this.lastCommand = null; // {transport, clientId, at}
    this.lastCommandAt = null; // any command received (also ignored ones)
    this.lastTakenAt = null; // the last command the vehicle acted on
    this.stampSec = null; // "timestampSec" of the last command acted on, as the phone sent it
    this.watchdogTripped = false;
    this.released = new Set(); // transport + client id of drives that lost or gave up control
    this.firstRequestAt = new Map(); // client key -> when it first asked for control
    this.rc = defaultRcSettings();
    this.ble = defaultBleSettings();
    if (this.home.location) this.record.location = { ...this.home.location };
    this.record.heading = this.home.heading;
    this.record.speed = 0;
  }

  /** The controlling client, or null. */
  holderKey() {
    return this.holder ? `${this.holder.transport}:${this.holder.clientId}` : null;
  }

  /**
   * One command received. cmd: {transport, clientId (text), engage (asks for or keeps control),
   * quit (the holder gives control up), drive: {throttle >= 0, brake, steer (positive = left),
   * gear or null to keep}, timestampSec (the phone's send time, or undefined), fields (what the
   * trace shows)}. Returns the outcome, which the trace records with the command:
   * "granted", "taken", "released", "ignored: held by another", "after release", "refused",
   * "waiting for grant", "no request".
   */
  command(cmd, now) {
    const key = `${cmd.transport}:${cmd.clientId}`;
    this.lastCommandAt = now;
    this.lastCommand = { transport: cmd.transport, clientId: cmd.clientId, at: now };
    // The command goes into the trace before what it causes (a grant or a release).
    const entry = this.trace.add(this.id, 'command', {
      transport: cmd.transport, clientId: cmd.clientId, fields: cmd.fields, outcome: null,
    }, now);
    if (this.holderKey() === key) {
      if (cmd.quit) {
        this.take(cmd, now, restInputs());
        entry.outcome = 'released';
        this.release('quit', now);
      } else {
        this.take(cmd, now);
        entry.outcome = 'taken';
      }
    } else if (this.released.has(key)) {
      entry.outcome = 'after release';
    } else if (this.holder) {
      entry.outcome = 'ignored: held by another';
    } else {
      // Nobody holds the vehicle: it answers the request (or refuses it) with this command's time.
      this.stamp(cmd, now);
      if (!cmd.engage || cmd.quit) {
        entry.outcome = 'no request';
      } else if (this.rc.refuseGrant) {
        entry.outcome = 'refused';
      } else {
        if (!this.firstRequestAt.has(key)) this.firstRequestAt.set(key, now);
        if (now - this.firstRequestAt.get(key) < this.rc.grantAfterMs) {
          entry.outcome = 'waiting for grant';
        } else {
          entry.outcome = 'granted';
          this.grant(cmd.transport, cmd.clientId, now);
          this.take(cmd, now);
        }
      }
    }
    return entry.outcome;
  }

  stamp(cmd, now) {
    this.lastTakenAt = now;
    if (typeof cmd.timestampSec === 'number' && Number.isFinite(cmd.timestampSec)) {
      this.stampSec = cmd.timestampSec;
    }
  }

  /** Acts on a command of the holder: its inputs drive the vehicle from the next step on. */
  take(cmd, now, inputs = null) {
    this.stamp(cmd, now);
    this.watchdogTripped = false;
    const drive = cmd.drive || {};
    this.inputs = inputs || {
      throttle: clamp(finiteOr(drive.throttle, 0), 0, kMaxThrottle),
      brake: Math.max(0, finiteOr(drive.brake, 0)),
      steer: clamp(finiteOr(drive.steer, 0), -100, 100),
    };
    if (drive.gear === Gear.neutral || drive.gear === Gear.drive || drive.gear === Gear.reverse) {
      this.gear = drive.gear;
    }
  }

  grant(transport, clientId, now) {
    this.holder = { transport, clientId };
    this.mode = transport === 'ble' ? Mode.remote : Mode.phone;
    this.watchdogTripped = false;
    this.trace.add(this.id, 'grant', { transport, clientId }, now);
    this.log(`vehicle ${this.id}: control granted to ${transport} ${clientId}`);
  }

  /** Takes control back from the holder; its later commands are "after release". */
  release(reason, now) {
    if (!this.holder) return;
    const { transport, clientId } = this.holder;
    this.released.add(this.holderKey());
    this.holder = null;
    this.mode = Mode.ready;
    this.inputs = restInputs();
    this.trace.add(this.id, 'release', { transport, clientId, reason }, now);
    this.log(`vehicle ${this.id}: control of ${transport} ${clientId} released (${reason})`);
  }

  /** A control sets the mode; a mode other than remote control ends the holder's drive. */
  setMode(mode, now) {
    if (mode !== Mode.remote && mode !== Mode.phone) this.release(`mode ${mode}`, now);
    this.mode = mode;
  }

  /** A control lets the simulated other phone hold the vehicle, or frees it. */
  setOther(holdIt, now) {
    if (holdIt) {
      if (this.holder && this.holder.transport !== 'other') this.release('taken by another', now);
      if (!this.holder) this.grant('other', kOtherDriveId, now);
    } else if (this.holder && this.holder.transport === 'other') {
      this.release('control', now);
      this.released.delete(`other:${kOtherDriveId}`);
    }
  }

  /** One step of dt seconds: the watchdog, then speed, heading and position. */
  step(dt, now) {
    const phoneHolds = this.holder && this.holder.transport !== 'other';
    if (phoneHolds && !this.watchdogTripped && this.lastTakenAt !== null
      && now - this.lastTakenAt >= kWatchdogMs) {
      this.watchdogTripped = true;
      this.inputs = restInputs();
      this.trace.add(this.id, 'watchdog', {
        transport: this.holder.transport, clientId: this.holder.clientId,
        sinceLastCommandMs: now - this.lastTakenAt,
      }, now);
      this.log(`vehicle ${this.id}: watchdog: no command for ${now - this.lastTakenAt} ms, braking`);
    }
    if (!this.holder) this.inputs = restInputs();
    this.advance(dt);
  }

  advance(dt) {
    const { throttle, brake, steer } = this.inputs;
    let target = 0;
    if (this.gear !== Gear.neutral) {
      target = (throttle / kMaxThrottle) * kMaxSpeed * (this.gear === Gear.reverse ? -1 : 1);
    }
    let rate;
    if (brake > kBrakeThreshold) {
      target = 0;
      rate = Math.max(brake * kBrakeDecelerationPerUnit, kCoastDeceleration);
    } else if (Math.abs(target) > Math.abs(this.speed) && target * this.speed >= 0) {
      rate = kAcceleration; // speeding up in the direction of travel
    } else {
      rate = kCoastDeceleration; // slowing down, or rolling to a stop before changing direction
    }
    const change = rate * dt;
    if (Math.abs(target - this.speed) <= change) this.speed = target;
    else this.speed += Math.sign(target - this.speed) * change;

    const wheel = (steer / 100) * kMaxSteerAngle;
    let heading = finiteOr(this.record.heading, 0) + (this.speed / kWheelBase) * Math.tan(wheel) * dt;
    heading %= 2 * Math.PI;
    if (heading < 0) heading += 2 * Math.PI;
    this.record.heading = heading;
    // Heading is counter-clockwise from east: 0 east, pi/2 north.
    const location = this.record.location;
    if (location && this.speed !== 0) {
      const north = this.speed * Math.sin(heading) * dt;
      const east = this.speed * Math.cos(heading) * dt;
      const lat = location.lat + north / kMetresPerDegree;
      const lng = location.lng + east / (kMetresPerDegree * Math.cos((location.lat * Math.PI) / 180));
      this.record.location = { lat, lng };
    }
    this.record.speed = Math.round(Math.abs(this.speed) * 3.6 * 10) / 10;
  }

  /** Whether the state message goes out now: a command arrived in the last 3 s and not silent. */
  answersNow(now) {
    return !this.rc.silent && this.lastCommandAt !== null && now - this.lastCommandAt <= kStateWindowMs;
  }

  /**
   * The state message (UTF-8 JSON text). The drive id is written as the exact decimal text it
   * came in, so a 64-bit id never passes through a double. A pending "badPayload" spoils this one
   * message: "not-json" sends text that is not JSON, "wrong-types" sends the keys as texts.
   */
  stateText(now) {
    const clientId = this.holder && this.holder.transport !== 'ble' ? this.holder.clientId : '-1';
    const stamp = this.stampSec === null ? 0 : this.stampSec - this.rc.stateLagMs / 1000;
    const source = this.holder ? 1 : 0;
    const bad = this.rc.badPayload;
    this.rc.badPayload = null;
    if (bad === 'not-json') return `{"driving_mode": ${this.mode}, "source":`;
    if (bad === 'wrong-types') {
      return JSON.stringify({
        driving_mode: String(this.mode), source: String(source), remote_cmd_timestamp: String(stamp),
        remote_client_id: clientId, gear_location: String(this.gear), timestamp_sec: String(now / 1000),
      });
    }
    return `{"driving_mode":${this.mode},"source":${source},`
      + `"remote_cmd_timestamp":${JSON.stringify(stamp)},"remote_client_id":${clientId},`
      + `"gear_location":${this.gear},"timestamp_sec":${JSON.stringify(now / 1000)}}`;
  }

  /** What the controls show of the vehicle. */
  toJson() {
    return {
      vehicleId: this.id,
      topicNumber: this.nnn,
      bleName: this.bleName,
      mode: this.mode,
      holder: this.holder,
      gear: this.gear,
      speed: this.speed,
      speedKmh: this.record.speed,
      location: this.record.location ?? null,
      heading: this.record.heading,
      inputs: this.inputs,
      lastCommand: this.lastCommand,
      remoteCmdTimestamp: this.stampSec,
      rc: this.rc,
      ble: this.ble,
    };
  }
}

module.exports = {
  Vehicle, Mode, Gear, topicNumber, kOtherDriveId, kWatchdogMs, kStateWindowMs,
  defaultRcSettings, defaultBleSettings,
};
