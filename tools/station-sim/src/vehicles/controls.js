'use strict';
// The control commands of the simulated vehicles (see README: "Vehicles"). They join the other
// commands of src/control.js, over HTTP /__sim/<command> and stdin alike.

const { ApiError, Codes, intField } = require('../envelope');
const { kLayouts } = require('./ble_air');

const kBadPayloads = ['not-json', 'wrong-types'];

function has(args, name) {
  return args[name] !== undefined && args[name] !== null && args[name] !== '';
}

function boolArg(args, name) {
  const value = args[name];
  if (value === true || value === 'true' || value === 1 || value === '1') return true;
  if (value === false || value === 'false' || value === 0 || value === '0') return false;
  throw new ApiError(Codes.badField, `参数 ${name} 必须是 true 或 false`);
}

function msArg(args, name) {
  const value = intField(args, name);
  if (value < 0) throw new ApiError(Codes.badField, `参数 ${name} 不能为负`);
  return value;
}

function oneOf(args, name, allowed) {
  const value = String(args[name]);
  if (!allowed.includes(value)) throw new ApiError(Codes.badField, `参数 ${name} 必须是 ${allowed.join(', ')}`);
  return value;
}

function vehicleArg(sim, args) {
  const vehicleId = intField(args, 'vehicleId');
  const vehicle = sim.vehicles.get(vehicleId);
  if (!vehicle) throw new ApiError(Codes.badField, `没有车辆 ${vehicleId}`);
  return vehicle;
}

const kVehicleCommands = {
  'rc-vehicle': {
    positional: ['vehicleId'],
    help: 'a vehicle\'s remote-control state and knobs: mode=, holder=other|none, refuseGrant=, '
      + 'grantAfterMs=, stateLagMs=, silent=, badPayload=not-json|wrong-types; '
      + 'without vehicleId every vehicle and the MQTT status',
    run: (sim, args) => {
      if (!has(args, 'vehicleId')) {
        return {
          mqtt: sim.mqtt ? sim.mqtt.status() : null,
          vehicles: sim.vehicles.list().map((v) => v.toJson()),
        };
      }
      const vehicle = vehicleArg(sim, args);
      const now = Date.now();
      // Every argument is checked before any of them changes the vehicle.
      const changes = [];
      if (has(args, 'mode')) {
        const mode = intField(args, 'mode');
        changes.push(() => vehicle.setMode(mode, now));
      }
      if (has(args, 'holder')) {
        const holder = oneOf(args, 'holder', ['other', 'none']);
        changes.push(() => {
          if (holder === 'other') {
            vehicle.setOther(true, now);
          } else {
            vehicle.setOther(false, now);
            vehicle.release('control', now);
          }
        });
      }
      for (const name of ['refuseGrant', 'silent']) {
        if (has(args, name)) {
          const value = boolArg(args, name);
          changes.push(() => { vehicle.rc[name] = value; });
        }
      }
      for (const name of ['grantAfterMs', 'stateLagMs']) {
        if (has(args, name)) {
          const value = msArg(args, name);
          changes.push(() => { vehicle.rc[name] = value; });
        }
      }
      if (has(args, 'badPayload')) {
        const value = oneOf(args, 'badPayload', kBadPayloads);
        changes.push(() => { vehicle.rc.badPayload = value; });
      }
      for (const change of changes) change();
      return vehicle.toJson();
    },
  },
  'ble-vehicle': {
    positional: ['vehicleId'],
    help: 'a vehicle on the BLE air: advertise=, nameSpaces=, connectDelayMs=, dropLink=true, '
      + `garble=, echoDelayMs=, layout=${kLayouts.join('|')}`,
    run: (sim, args) => {
      const vehicle = vehicleArg(sim, args);
      const settings = {};
      for (const name of ['advertise', 'nameSpaces', 'garble']) {
        if (has(args, name)) settings[name] = boolArg(args, name);
      }
      for (const name of ['connectDelayMs', 'echoDelayMs']) {
        if (has(args, name)) settings[name] = msArg(args, name);
      }
      if (has(args, 'layout')) settings.layout = oneOf(args, 'layout', kLayouts);
      const drop = has(args, 'dropLink') && boolArg(args, 'dropLink');
      Object.assign(vehicle.ble, settings);
      const dropped = drop ? sim.bleAir.dropLinks(vehicle) : 0;
      return { vehicleId: vehicle.id, bleName: vehicle.bleName, ble: vehicle.ble, dropped };
    },
  },
  'ble-adapter': {
    positional: ['state'],
    help: 'the phone\'s Bluetooth adapter as the BLE air reports it: state=on|off|turningOff '
      + '("off" drops every link); without state the centrals and their links',
    run: (sim, args) => {
      if (has(args, 'state')) {
        try {
          sim.bleAir.setAdapterState(String(args.state));
        } catch (err) {
          throw new ApiError(Codes.badField, err.message);
        }
      }
      return sim.bleAir.status();
    },
  },
  'rc-trace': {
    positional: ['vehicleId', 'since'],
    help: 'what the vehicles received and did (commands, grants, releases, wills, disconnects, '
      + 'watchdog stops), after entry number since=, of one vehicle with vehicleId=',
    run: (sim, args) => {
      const vehicleId = has(args, 'vehicleId') ? vehicleArg(sim, args).id : undefined;
      const since = has(args, 'since') ? intField(args, 'since') : 0;
      return { last: sim.vehicles.trace.seq, entries: sim.vehicles.trace.list({ vehicleId, since }) };
    },
  },
  'vehicle-clock': {
    positional: [],
    help: 'the vehicles\' own clock (power changes, trips): pause=true|false, step=<ms> (advance now), '
      + 'speed=<factor>; returns the clock',
    run: (sim, args) => {
      const life = sim.vehicles.life;
      if (has(args, 'pause')) life.paused = boolArg(args, 'pause');
      if (has(args, 'speed')) {
        const speed = Number(args.speed);
        if (!Number.isFinite(speed) || speed <= 0 || speed > 100) {
          throw new ApiError(Codes.badField, '参数 speed 必须在 0 到 100 之间');
        }
        life.speed = speed;
      }
      if (has(args, 'step')) life.advance(sim.station, msArg(args, 'step'));
      return { paused: life.paused, speed: life.speed, powerMs: life.powerMs };
    },
  },
  'vehicle-power-timing': {
    positional: ['ms'],
    help: 'how long a vehicle takes to switch on or off on the vehicle clock: ms= (default 8000)',
    run: (sim, args) => {
      const ms = msArg(args, 'ms');
      if (ms < 1 || ms > 600000) throw new ApiError(Codes.badField, '参数 ms 必须在 1 到 600000 之间');
      sim.vehicles.life.powerMs = ms;
      return { powerMs: ms };
    },
  },
  'rc-reset': {
    positional: [],
    help: 'every vehicle back to its fixture place, at rest and free; knobs cleared, BLE links '
      + 'dropped, adapter on, trace emptied',
    run: (sim) => {
      sim.vehicles.reset();
      return { vehicles: sim.vehicles.list().length, last: sim.vehicles.trace.seq };
    },
  },
};

module.exports = { kVehicleCommands };
