'use strict';
// The simulated vehicles on MQTT, against a mosquitto broker started here: commands as the app
// encodes them go in, the JSON state and the trace show what the vehicle made of them.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const mqtt = require('mqtt');
const { startSim } = require('../test_support/harness');
const { startBroker } = require('../test_support/broker');
const { encodeCommand, StateListener } = require('../test_support/phone');

const kVehicle = 301;
const kCommandTopic = 'remote_control_command_306';
const kStateTopic = 'remote_control_state_306';
const kOtherDriveId = '1700000000999';
const kDriveA = '1712345678943'; // 1,712,345,678,901 + 42
const kDriveB = '1712345678944';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe('simulated vehicle on MQTT', { timeout: 60000 }, () => {
  let broker;
  let sim;
  let phone;

  before(async () => {
    broker = await startBroker();
    sim = await startSim(['--mqtt-url', broker.url, '--count-interval', '0']);
    await sim.waitForLine(/vehicles: MQTT .* subscribed to \d+ command topics and "willtopic"/, 'the subscription', 10000);
    phone = await StateListener.connect(broker.url, [kStateTopic]);
  });
  after(async () => {
    if (phone) await phone.end();
    if (sim) await sim.stop();
    if (broker) await broker.stop();
  });
  beforeEach(async () => { await sim.control('rc-reset'); });

  /** Sends commands 30 ms apart; returns the time stamps they carried. */
  async function send(commands) {
    const stamps = [];
    for (const c of commands) {
      const ts = Date.now() / 1000;
      stamps.push(ts);
      await phone.publish(kCommandTopic, encodeCommand({ ts, ...c }));
      await sleep(30);
    }
    return stamps;
  }

  function lastState() {
    const mine = phone.messages.filter((m) => m.topic === kStateTopic);
    return mine.length ? mine[mine.length - 1].text : 'none';
  }

  function stateWhere(test, what) {
    return phone.next(kStateTopic, (text) => test(JSON.parse(text)), what).then(
      (t) => JSON.parse(t),
      (err) => { throw new Error(`${err.message}; the last state was ${lastState()}`); },
    );
  }

  /** The outcomes of the commands in the trace, once there are `count` of them (2 s at most). */
  async function outcomes(count = 0) {
    for (let i = 0; ; i++) {
      const { entries } = await sim.control('rc-trace', { vehicleId: kVehicle });
      const seen = entries.filter((e) => e.kind === 'command').map((e) => `${e.clientId} ${e.outcome}`);
      if (seen.length >= count || i >= 40) return seen;
      await sleep(50);
    }
  }

  it('answers a table of commands with the state the app expects', async () => {
    const cases = [
      {
        name: 'grant',
        commands: [{ driveId: kDriveA }],
        state: { driving_mode: 8, source: 1, remote_client_id: Number(kDriveA) },
        stampOf: 0,
        outcomes: [`${kDriveA} granted`],
      },
      {
        name: 'quit releases, a later drive command does not re-grant',
        commands: [{ driveId: kDriveA }, { driveId: kDriveA, quit: true }, { driveId: kDriveA }],
        state: { driving_mode: 0, source: 0, remote_client_id: -1 },
        stampOf: 1,
        outcomes: [`${kDriveA} granted`, `${kDriveA} released`, `${kDriveA} after release`],
      },
      {
        name: 'another drive of the app while held',
        commands: [{ driveId: kDriveA }, { driveId: kDriveB, throttle: 30 }],
        state: { driving_mode: 8, source: 1, remote_client_id: Number(kDriveA) },
        stampOf: 0,
        outcomes: [`${kDriveA} granted`, `${kDriveB} ignored: held by another`],
      },
      {
        name: 'another phone holds',
        knobs: { holder: 'other' },
        commands: [{ driveId: kDriveA }],
        state: { driving_mode: 8, source: 1, remote_client_id: Number(kOtherDriveId) },
        stampOf: null,
        outcomes: [`${kDriveA} ignored: held by another`],
      },
      {
        name: 'refused',
        knobs: { refuseGrant: true },
        commands: [{ driveId: kDriveA }, { driveId: kDriveA }],
        state: { driving_mode: 0, source: 0, remote_client_id: -1 },
        stampOf: 1,
        outcomes: [`${kDriveA} refused`, `${kDriveA} refused`],
      },
      {
        name: 'state lag',
        knobs: { stateLagMs: 800 },
        commands: [{ driveId: kDriveA }],
        state: { driving_mode: 8, source: 1, remote_client_id: Number(kDriveA) },
        stampOf: 0,
        lagSec: 0.8,
        outcomes: [`${kDriveA} granted`],
      },
      {
        name: 'on-site take-over ends the drive',
        commands: [{ driveId: kDriveA }],
        knobsAfter: { mode: 4 },
        later: [{ driveId: kDriveA }],
        state: { driving_mode: 4, source: 0, remote_client_id: -1 },
        stampOf: 0,
        outcomes: [`${kDriveA} granted`, `${kDriveA} after release`],
      },
    ];
    for (const c of cases) {
      await sim.control('rc-reset');
      if (c.knobs) await sim.control('rc-vehicle', { vehicleId: kVehicle, ...c.knobs });
      let stamps = await send(c.commands);
      if (c.knobsAfter) await sim.control('rc-vehicle', { vehicleId: kVehicle, ...c.knobsAfter });
      if (c.later) stamps = stamps.concat(await send(c.later));
      // The state after the last command: every expected key and the stamp of the right command.
      const stamp = c.stampOf === null ? 0 : stamps[c.stampOf] - (c.lagSec || 0);
      const expected = { ...c.state, remote_cmd_timestamp: stamp };
      const state = await stateWhere((s) => Object.entries(expected).every(([k, v]) => s[k] === v),
        `${c.name}: ${JSON.stringify(expected)}`);
      assert.equal(typeof state.timestamp_sec, 'number');
      assert.ok(Number.isInteger(state.gear_location));
      assert.deepEqual(await outcomes(c.outcomes.length), c.outcomes, c.name);
    }
  });

  it('grants only after grantAfterMs of requests', async () => {
    await sim.control('rc-vehicle', { vehicleId: kVehicle, grantAfterMs: 300 });
    await send(Array.from({ length: 15 }, () => ({ driveId: kDriveA })));
    const seen = await outcomes(15);
    assert.equal(seen[0], `${kDriveA} waiting for grant`);
    assert.ok(seen.includes(`${kDriveA} granted`), seen.join(', '));
    const { entries } = await sim.control('rc-trace', { vehicleId: kVehicle });
    const first = entries.find((e) => e.kind === 'command');
    const grant = entries.find((e) => e.kind === 'grant');
    assert.ok(grant.at - first.at >= 300);
  });

  it('echoes a drive id beyond 2^53 exactly in the state text', async () => {
    const id = '9007199254740993';
    await send([{ driveId: id }]);
    const text = await phone.next(kStateTopic, (t) => t.includes('"driving_mode":8'), 'the grant');
    assert.match(text, /"remote_client_id":9007199254740993,/);
    const { entries } = await sim.control('rc-trace', { vehicleId: kVehicle });
    assert.equal(entries.find((e) => e.kind === 'grant').clientId, id);
  });

  it('counts and survives a payload that is not a command, and sends a spoiled state on demand', async () => {
    const before = (await sim.control('rc-vehicle')).mqtt.decodeFailures;
    await phone.publish(kCommandTopic, Buffer.from([0x0a, 0x20, 0x01])); // header longer than the bytes
    await send([{ driveId: kDriveA }]);
    await stateWhere((s) => s.driving_mode === 8, 'the grant after the bad payload');
    assert.equal((await sim.control('rc-vehicle')).mqtt.decodeFailures, before + 1);
    const { entries } = await sim.control('rc-trace', { vehicleId: kVehicle });
    assert.equal(entries.filter((e) => e.kind === 'bad payload').length, 1);

    for (const [badPayload, check] of [
      ['not-json', (text) => assert.throws(() => JSON.parse(text))],
      ['wrong-types', (text) => assert.equal(typeof JSON.parse(text).driving_mode, 'string')],
    ]) {
      // Listening first: the vehicle still answers the commands before, so the spoiled state may
      // go out at once.
      const spoiled = phone.next(kStateTopic, (t) => !/^\{"driving_mode":\d/.test(t), badPayload);
      await sim.control('rc-vehicle', { vehicleId: kVehicle, badPayload });
      await send([{ driveId: kDriveA }]);
      check(await spoiled);
      await stateWhere((s) => s.driving_mode === 8, `a good state after ${badPayload}`);
    }
  });

  it('stays silent on demand', async () => {
    await sim.control('rc-vehicle', { vehicleId: kVehicle, silent: true });
    await sleep(200); // a state of the test before may still be on its way
    const count = phone.messages.length;
    await send([{ driveId: kDriveA }, { driveId: kDriveA }, { driveId: kDriveA }]);
    await sleep(300);
    assert.equal(phone.messages.length, count);
    assert.deepEqual(await outcomes(3), [`${kDriveA} granted`, `${kDriveA} taken`, `${kDriveA} taken`]);
  });

  it('drives under throttle, stops by the watchdog 500 ms after the last command', async () => {
    const start = (await sim.control('rc-vehicle', { vehicleId: kVehicle })).location;
    for (let i = 0; i < 15; i++) {
      await phone.publish(kCommandTopic, encodeCommand({ driveId: kDriveA, seq: i + 1, throttle: 30 }));
      await sleep(100);
    }
    const moving = await sim.control('rc-vehicle', { vehicleId: kVehicle });
    assert.ok(moving.speed > 0);
    assert.notDeepEqual(moving.location, start);
    let state = moving;
    for (let i = 0; i < 40 && state.speed !== 0; i++) {
      await sleep(100);
      state = await sim.control('rc-vehicle', { vehicleId: kVehicle });
    }
    assert.equal(state.speed, 0);
    assert.equal(state.holder.clientId, kDriveA);
    const { entries } = await sim.control('rc-trace', { vehicleId: kVehicle });
    // The stop after the last command (a busy machine may stall the commands and trip it earlier).
    const stop = entries.filter((e) => e.kind === 'watchdog').pop();
    const lastCommand = entries.filter((e) => e.kind === 'command').pop();
    assert.ok(stop && stop.seq > lastCommand.seq, 'a watchdog stop after the last command');
    assert.ok(stop.sinceLastCommandMs >= 500);
    assert.ok(stop.at - lastCommand.at >= 500);
  });

  it('records the will message the broker publishes for a phone that vanished', async () => {
    const client = await mqtt.connectAsync(broker.url, {
      protocolVersion: 4, reconnectPeriod: 0,
      will: { topic: 'willtopic', payload: Buffer.from('My Will message'), qos: 1, retain: false },
    });
    client.stream.destroy(); // no DISCONNECT: the broker sends the will
    let wills = [];
    for (let i = 0; i < 50 && !wills.length; i++) {
      await sleep(100);
      wills = (await sim.control('rc-trace', { vehicleId: kVehicle })).entries.filter((e) => e.kind === 'will');
    }
    client.end(true);
    assert.equal(wills.length, 1);
    assert.equal(wills[0].payload, 'My Will message');
    assert.equal(wills[0].vehicleId, null);
  });
});
