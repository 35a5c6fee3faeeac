'use strict';
// The vehicles' camera rooms: the room information, the speed for the camera page, starting a
// camera, and the room endpoint that the app's RTC stand-in joins as a viewer.

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');
const WebSocket = require('ws');
const { startSim } = require('../test_support/harness');

const kVehicleManager = '13800000002';

/** A viewer on the room endpoint that keeps every message it receives. */
async function viewer(port) {
  const ws = new WebSocket(`ws://127.0.0.1:${port}/__sim/rtc`);
  const messages = [];
  const waiters = [];
  ws.on('message', (data) => {
    messages.push(JSON.parse(data.toString()));
    for (const w of waiters.splice(0)) w();
  });
  await new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
  return {
    messages,
    send: (m) => ws.send(JSON.stringify(m)),
    close: () => ws.close(),
    /** Waits until `pred` holds for the received messages. */
    async until(pred, ms = 3000) {
      const deadline = Date.now() + ms;
      while (!pred(messages)) {
        if (Date.now() > deadline) throw new Error(`timed out; got ${JSON.stringify(messages)}`);
        await new Promise((resolve) => { waiters.push(resolve); setTimeout(resolve, 50); });
      }
    },
  };
}

const events = (messages, number) => messages.filter((m) => m.op === 'event' && m.number === number);

describe('station-sim camera rooms', { timeout: 30000 }, () => {
  let sim;
  let headers;
  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    headers = await sim.session(kVehicleManager);
  });
  after(async () => { await sim.stop(); });

  const get = async (path) => (await sim.request(path, { method: 'GET', headers })).body;
  const rtcInfo = async (vehicleId) => get(`/veh_manager/get_camera_rtc_info?vehicleId=${vehicleId}`);

  it('hands out a room per vehicle with its cameras; vehicle 301 has three, one mirrored', async () => {
    const reply = await rtcInfo(301);
    assert.equal(reply.code, 0, reply.msg);
    assert.equal(reply.data.roomName, 'veh_cam_301');
    assert.ok(reply.data.appId && reply.data.token);
    assert.deepEqual(reply.data.cameraList.map((c) => c.type), ['front', 'rear', 'cabin']);
    assert.deepEqual(reply.data.cameraList.map((c) => c.flip), [false, true, false]);
    assert.equal((await rtcInfo(303)).data.cameraList.length, 1, 'a vehicle without fixture has one camera');
    assert.notEqual((await rtcInfo(303)).data.token, reply.data.token);
    assert.equal((await rtcInfo(304)).code, 4001, 'a vehicle of another shop');
  });

  it('reports the vehicle speed in km/h', async () => {
    const reply = await get('/veh_manager/get_vehicle_info_camera?vehicleId=301');
    assert.equal(reply.code, 0, reply.msg);
    assert.equal(typeof reply.data.speed, 'number');
    assert.equal(reply.data.speed, (await sim.control('vehicle-info', { vehicleId: 301 })).speed ?? 0);
  });

  it('reports the trip speed while a vehicle drives a leg of its trip, and none with the clock paused', async () => {
    const speedOf = async (id) => (await get(`/veh_manager/get_vehicle_info_camera?vehicleId=${id}`)).data.speed;
    // 302 is on its way from its first, finished stop to the next one.
    const deadline = Date.now() + 3000;
    while (await speedOf(302) === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
    assert.equal(await speedOf(302), 28.8);
    assert.equal(await speedOf(301), 0, 'no trip');
    await sim.control('vehicle-clock', { pause: true });
    try {
      assert.equal(await speedOf(302), 0, 'the clock stands still');
    } finally {
      await sim.control('vehicle-clock', { pause: false });
    }
  });

  it('lets a viewer with the token in, relays joins, leaves, messages and the kick, and records its calls', async () => {
    const info = (await rtcInfo(302)).data;
    const refused = await viewer(sim.port);
    refused.send({ op: 'login', roomId: info.roomName, userId: '7002', appId: info.appId, token: 'wrong' });
    await refused.until((m) => m.some((x) => x.op === 'login'));
    assert.equal(refused.messages[0].ok, false);
    refused.close();

    // A camera already in the room is announced on login.
    const open = await sim.request('/veh_manager/open_camera_rtc', { headers, form: { vehicleId: 302, type: 'rear' } });
    assert.equal(open.body.code, 0, open.body.msg);
    const v = await viewer(sim.port);
    v.send({ op: 'login', roomId: info.roomName, userId: '7002', displayName: 'app_李车管', appId: info.appId, token: info.token });
    await v.until((m) => events(m, 300).length === 1);
    assert.deepEqual(events(v.messages, 300)[0].params, { data: 30202, extra_info: 'rear' });
    assert.ok(v.messages.some((m) => m.kind === 'peerConnectStateUpdate'));

    const bad = await sim.request('/veh_manager/open_camera_rtc', { headers, form: { vehicleId: 302, type: 'roof' } });
    assert.equal(bad.body.code, 4001);
    await sim.request('/veh_manager/open_camera_rtc', { headers, form: { vehicleId: 302, type: 'front' } });
    await sim.control('rtc-room', { vehicleId: 302, join: 'front-extra' });
    await sim.control('rtc-room', { vehicleId: 302, leave: 'rear' });
    await sim.control('rtc-room', { vehicleId: 302, message: 'ping getattribute ping setattribute' });
    await v.until((m) => events(m, 302).length === 1);
    assert.deepEqual(events(v.messages, 300).map((e) => e.params.extra_info), ['rear', 'front', 'front-extra']);
    assert.deepEqual(events(v.messages, 301).map((e) => e.params.data), [30202]);

    v.send({ op: 'getUserAttribute', userId: 30201 });
    v.send({ op: 'setUserAttribute', attribute: '{"a":1}' });
    let room;
    for (let i = 0; i < 50; i++) {
      room = await sim.control('rtc-room', { vehicleId: 302 });
      if (room.calls.length === 2) break;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    assert.deepEqual(room.calls.map((c) => c.op), ['getUserAttribute', 'setUserAttribute']);
    assert.deepEqual(room.viewers, [{ userId: '7002', displayName: 'app_李车管' }]);
    assert.ok(!JSON.stringify(room).includes(info.token), 'the token is not shown');

    await sim.control('rtc-room', { vehicleId: 302, kick: true });
    await v.until((m) => events(m, 103).length === 1);
    assert.deepEqual((await sim.control('rtc-room', { vehicleId: 302 })).viewers, []);
    v.close();
  });
});
