'use strict';
// The simulated vehicles on the BLE air: scanning, both GATT layouts, the control request and the
// state frames, and the faults the controls put on the air.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');
const { AirCentral, commandWrite, checksum } = require('../test_support/phone');

const kVehicle = 302;
const kBleName = 'TV-0302';
const kDevice = 'C0:5E:00:00:01:2E'; // 302 in hex
const kVehicleService = 'b0a70001-5e1c-4c3a-9f00-2d6e5c1a7b01';
const kState = 'b0a70002-5e1c-4c3a-9f00-2d6e5c1a7b01';
const kCommand = 'b0a70003-5e1c-4c3a-9f00-2d6e5c1a7b01';
const short = (hex4) => `0000${hex4}-0000-1000-8000-00805f9b34fb`;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe('simulated vehicle on the BLE air', { timeout: 60000 }, () => {
  let sim;
  let central;

  before(async () => { sim = await startSim(['--count-interval', '0']); });
  after(async () => { await sim.stop(); });
  beforeEach(async () => {
    if (central) central.close();
    await sim.control('rc-reset');
    central = await AirCentral.connect(sim.port);
  });

  async function ok(op, fields) {
    const reply = await central.request(op, fields);
    assert.equal(reply.ok, true, `${op}: ${reply.error}`);
    return reply;
  }

  /** Connects to the test vehicle, discovers it and turns its state notifications on. */
  async function link() {
    await ok('connect', { deviceId: kDevice, timeoutMs: 2000 });
    const { services } = await ok('discoverServices', { deviceId: kDevice });
    await ok('setNotify', { deviceId: kDevice, service: kVehicleService, characteristic: kState, enable: true });
    return services;
  }

  function write(frame) {
    return ok('write', {
      deviceId: kDevice, service: kVehicleService, characteristic: kCommand, value: frame, withoutResponse: true,
    });
  }

  /** Writes a command and resolves with the state frame it is answered by. */
  async function exchange(frame) {
    const answer = central.nextEvent((e) => e.event === 'value' && e.characteristic === kState, 'a state frame');
    await write(frame);
    return (await answer).value;
  }

  async function trace(kind) {
    const { entries } = await sim.control('rc-trace', { vehicleId: kVehicle });
    return entries.filter((e) => e.kind === kind);
  }

  it('reports the adapter and makes every advertiser the last result in turn, blanks kept', async () => {
    assert.equal((await ok('adapterState')).state, 'on');
    await sim.control('ble-vehicle', { vehicleId: kVehicle, nameSpaces: true });
    await sim.control('ble-vehicle', { vehicleId: 303, advertise: false });
    await ok('startScan', { timeoutMs: 5000 });
    const last = await central.nextEvent((e) => e.event === 'scanResults'
      && e.results[e.results.length - 1].deviceId === kDevice, 'the vehicle as the last result');
    const mine = last.results[last.results.length - 1];
    assert.equal(mine.name, `  ${kBleName} `);
    assert.equal(mine.name.trim(), kBleName);
    // Every other advertiser comes last later on; the silent one never shows up.
    const others = await central.nextEvent((e) => e.event === 'scanResults' && e.results.length >= 4
      && e.results[e.results.length - 1].deviceId !== kDevice, 'another vehicle last');
    assert.ok(others.results.some((r) => r.deviceId === kDevice));
    assert.ok(others.results.every((r) => r.name.trim() !== 'TV-0303'));
    await ok('stopScan');
  });

  it('serves the two GATT layouts: vehicle service last, or a device-information service after it', async () => {
    const cases = [
      { layout: 'vehicle-last', services: [short('1800'), short('1801'), kVehicleService] },
      { layout: 'extra-service-after', services: [short('1800'), short('1801'), kVehicleService, short('180a')] },
    ];
    for (const c of cases) {
      await sim.control('ble-vehicle', { vehicleId: kVehicle, layout: c.layout });
      const services = await link();
      assert.deepEqual(services.map((s) => s.uuid), c.services, c.layout);
      const vehicleService = services.find((s) => s.uuid === kVehicleService);
      assert.deepEqual(vehicleService.characteristics.map((x) => [x.uuid, x.properties]), [
        [kState, { read: true, write: false, writeWithoutResponse: false, notify: true, indicate: false }],
        [kCommand, { read: false, write: false, writeWithoutResponse: true, notify: false, indicate: false }],
      ]);
      assert.equal(services[0].characteristics[0].properties.read, true);
      assert.equal(services[1].characteristics[0].properties.indicate, true);
      const name = await ok('read', { deviceId: kDevice, service: short('1800'), characteristic: short('2a00') });
      assert.equal(Buffer.from(name.value).toString('utf8'), kBleName);
      await ok('disconnect', { deviceId: kDevice });
    }
  });

  it('grants control on a request and answers every command with one state frame', async () => {
    await link();
    // The control request with seq 1 and no echo byte: 01 00 1E 00 00 10 00 D0.
    const request = commandWrite({ request: true, brake: 30, seqByte: 0x10 });
    assert.deepEqual(request, [0x01, 0x00, 0x1e, 0x00, 0x00, 0x10, 0x00, 0xd0, 13, 10]);
    const first = await exchange(request);
    assert.equal(first.length, 8);
    assert.equal(first[0], 5, 'mode 5 while granted');
    assert.equal(first[1] & 1, 1, 'grant bit');
    assert.equal(first[2] >> 4, 0, 'safety off');
    assert.equal(first[5], 0x10, 'byte 5 echoed');
    assert.equal(first[7], checksum(first));
    const driving = await exchange(commandWrite({ safety: true, throttle: 30, seqByte: 0x11, echo: first[6] }));
    assert.equal(driving[2] >> 4, 1, 'safety nibble');
    assert.equal(driving[5], 0x11);
    assert.notEqual(driving[6], first[6], 'byte 6 changes');
    assert.equal(driving[7], checksum(driving));
    const grants = await trace('grant');
    assert.equal(grants.length, 1);
    assert.equal(grants[0].transport, 'ble');
    // The throttle drives the vehicle.
    for (let seq = 0x12; seq < 0x12 + 8; seq++) {
      await write(commandWrite({ throttle: 30, seqByte: seq }));
      await sleep(100);
    }
    assert.ok((await sim.control('rc-vehicle', { vehicleId: kVehicle })).speed > 0);
  });

  it('does not grant while a cellular drive holds the vehicle or grants are refused', async () => {
    for (const knobs of [{ holder: 'other' }, { refuseGrant: true }]) {
      await sim.control('rc-reset');
      await sim.control('rc-vehicle', { vehicleId: kVehicle, ...knobs });
      await link();
      const state = await exchange(commandWrite({ request: true, brake: 30, seqByte: 20 }));
      assert.equal(state[1] & 1, 0, JSON.stringify(knobs));
      assert.equal(state[0], knobs.holder ? 8 : 0, JSON.stringify(knobs));
      assert.equal(state[5], 20);
      assert.equal((await trace('grant')).filter((g) => g.transport === 'ble').length, 0);
    }
  });

  it('drops malformed writes without an answer and refuses a write with response', async () => {
    await link();
    const good = commandWrite({ request: true, brake: 30, seqByte: 30 });
    const bad = [
      good.slice(0, 9),
      good.slice(0, 8),
      [...good.slice(0, 8), 10, 13],
      [...good.slice(0, 7), good[7] ^ 1, 13, 10],
    ];
    const values = central.events.length;
    for (const frame of bad) await write(frame);
    await sleep(200);
    assert.equal(central.events.slice(values).filter((e) => e.event === 'value').length, 0);
    assert.deepEqual((await trace('dropped frame')).map((e) => e.reason),
      ['length 9, not 10', 'length 8, not 10', 'not ended by 13 10', 'bad checksum']);
    assert.equal((await trace('grant')).length, 0);
    const refused = await central.request('write', {
      deviceId: kDevice, service: kVehicleService, characteristic: kCommand, value: good, withoutResponse: false,
    });
    assert.equal(refused.ok, false);
  });

  it('garbles the checksum and drops the link on demand', async () => {
    await link();
    await exchange(commandWrite({ request: true, brake: 30, seqByte: 40 }));
    await sim.control('ble-vehicle', { vehicleId: kVehicle, garble: true });
    const garbled = await exchange(commandWrite({ brake: 30, seqByte: 41 }));
    assert.notEqual(garbled[7], checksum(garbled));
    const down = central.nextEvent((e) => e.event === 'connectionState' && e.state === 'disconnected', 'the drop');
    const { dropped } = await sim.control('ble-vehicle', { vehicleId: kVehicle, dropLink: true });
    assert.equal(dropped, 1);
    assert.equal((await down).deviceId, kDevice);
    const releases = await trace('release');
    assert.equal(releases.length, 1);
    assert.equal(releases[0].reason, 'link dropped');
    assert.equal((await trace('disconnect'))[0].clean, false);
    assert.equal((await ok('isConnected', { deviceId: kDevice })).connected, false);
    const stale = await central.request('write', {
      deviceId: kDevice, service: kVehicleService, characteristic: kCommand,
      value: commandWrite({ seqByte: 42 }), withoutResponse: true,
    });
    assert.equal(stale.ok, false);
  });

  it('times a connection out, delays the echo and turns the adapter off on demand', async () => {
    await sim.control('ble-vehicle', { vehicleId: kVehicle, connectDelayMs: 500 });
    const late = await central.request('connect', { deviceId: kDevice, timeoutMs: 200 });
    assert.deepEqual([late.ok, late.error], [false, 'timeout']);
    await sim.control('ble-vehicle', { vehicleId: kVehicle, connectDelayMs: 0, echoDelayMs: 300 });
    await link();
    const sent = Date.now();
    await exchange(commandWrite({ request: true, brake: 30, seqByte: 50 }));
    assert.ok(Date.now() - sent >= 300);

    const off = central.nextEvent((e) => e.event === 'adapterState' && e.state === 'off', 'adapter off');
    const down = central.nextEvent((e) => e.event === 'connectionState' && e.state === 'disconnected', 'the drop');
    await sim.control('ble-adapter', { state: 'off' });
    await Promise.all([off, down]);
    const refused = await central.request('startScan', {});
    assert.deepEqual([refused.ok, refused.error], [false, 'adapter off']);
  });

  it('releases control on a clean disconnect and sees the vehicle come to rest', async () => {
    await link();
    await exchange(commandWrite({ request: true, brake: 30, seqByte: 60 }));
    await ok('disconnect', { deviceId: kDevice });
    const [release] = await trace('release');
    assert.equal(release.reason, 'disconnect');
    assert.equal((await trace('disconnect'))[0].clean, true);
    const vehicle = await sim.control('rc-vehicle', { vehicleId: kVehicle });
    assert.equal(vehicle.holder, null);
    assert.equal(vehicle.mode, 0);
  });
});
