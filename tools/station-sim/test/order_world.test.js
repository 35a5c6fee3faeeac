'use strict';
// The order world behind the live board, detail, dispatch, history and transfers: each path's
// good and refused requests, the state each action leaves behind as the lists, the detail and the
// counters show it, "order_count" pushes, and the test controls of the wire.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { io } = require('socket.io-client');
const { startSim, withTimeout } = require('../test_support/harness');

const kMaster = '13800000001';
const kOtherShopMaster = '13800000006';

describe('station-sim order world', { timeout: 60000 }, () => {
  let sim;
  let master;
  let other;
  const post = (path, form, headers = master) => sim.request(path, { form, headers }).then((r) => r.body);
  const get = (path, query = {}, headers = master) => sim.request(
    `${path}?${new URLSearchParams(query)}`, { method: 'GET', headers },
  ).then((r) => r.body);
  const detail = async (orderId) => (await post('/order/detail', { orderId })).data;
  const counts = () => sim.control('counts', { shopId: 101 });
  const listIds = async (status, pageSize = 1000) => (await post('/shop/order/list_info',
    { pageNo: 0, pageSize, status })).data.orders.map((o) => o.id);
  const firstIn = async (status) => (await listIds(status))[0];

  before(async () => {
    // Only changes push "order_count" here: no periodic push to mistake for one.
    sim = await startSim(['--count-interval', '0']);
    master = await sim.session(kMaster);
    other = await sim.session(kOtherShopMaster);
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset').then(() => sim.control('clear-requests', { rules: true })));

  it('answers each path as its table says, with a code and "msg" on refusals', async () => {
    const pending = await firstIn(0);
    const taking = await firstIn(1);
    const onVehicle = await firstIn(13);
    const abnormal = await firstIn(5);
    const external = await firstIn(20);
    const finished = (await post('/shop/order/history/list', { period: 2, status: 0, pageNo: 0, pageSize: 1 })).data.orders[0].id;
    const cases = [
      // [path, fields, expected code]
      ['/order/detail', { orderId: pending }, 0],
      ['/order/detail', {}, 4001],
      ['/order/detail', { orderId: 'x1' }, 4001],
      ['/order/detail', { orderId: 1 }, 4004],
      ['/order/detail', { orderId: 900020 }, 4004], // an order of shop 102
      ['/order/logs', { orderId: finished }, 0],
      ['/order/assignment', { orderId: taking, type: 0, extraValue: 20006, reassignmentType: 0, reason: '' }, 4009],
      ['/order/assignment', { orderId: pending, type: 0, extraValue: 20004, reassignmentType: 0, reason: '' }, 4009], // resting
      ['/order/assignment', { orderId: pending, type: 0, extraValue: 20005, reassignmentType: 0, reason: '' }, 4004], // other shop
      ['/order/assignment', { orderId: pending, type: 3, extraValue: 20006, reassignmentType: 0, reason: '' }, 4001],
      ['/order/assignment', { orderId: pending, type: 0, extraValue: 20006, reassignmentType: 8, reason: '' }, 4001],
      ['/order/reassignment', { orderId: pending, type: 0, extraValue: 20006, reassignmentType: 1, reason: '' }, 4009],
      ['/order/reassignment', { orderId: finished, type: 0, extraValue: 20006, reassignmentType: 1, reason: '' }, 4009],
      ['/order/dispatch', { orderId: onVehicle, type: 2, extraValue: 0 }, 4009],
      ['/order/dispatch', { orderId: pending, type: 1, extraValue: 0 }, 4001],
      ['/order/re_schedule', { orderId: pending, notAutoDispatchTo: 0 }, 4009],
      ['/order/re_schedule', { orderId: taking, notAutoDispatchTo: 2 }, 4001],
      ['/order/abnormal_cancel', { orderId: pending }, 4009],
      ['/order/abnormal_finish', { orderId: taking }, 4009],
      ['/order/cancel_external', { orderId: abnormal }, 4009],
      ['/order/self_taken', { orderId: onVehicle }, 4009],
      ['/order/available_dispatch_capacity', { orderId: pending }, 0],
      ['/shop/order/assign_butler', { orderId: pending, butlerId: 22001 }, 4009],
      ['/shop/order/assign_butler', { orderId: onVehicle, butlerId: 22003 }, 4004], // other shop
      ['/shop/order/list_info', { pageNo: 0, pageSize: 10, status: 3 }, 4001],
      ['/shop/order/list_info', { pageNo: -1, pageSize: 10, status: 0 }, 4001],
      ['/shop/order/list_info', { pageNo: 0, pageSize: 0, status: 0 }, 4001],
      ['/shop/order/history', { period: 5 }, 4001],
      ['/shop/order/history', { period: 4 }, 4001],
      ['/shop/order/history', { period: 4, startTime: '2026-02-30 00:00:00', endTime: '2026-03-01 23:59:59' }, 4001],
      ['/shop/order/history', { period: 1, startTime: '', endTime: '' }, 0],
      ['/shop/order/history/list', { status: 3, pageNo: 0, pageSize: 20 }, 4001],
      ['/shop/ranking', { period: 1, type: 5 }, 4001],
      ['/shop/ranking', { period: 2, type: 4 }, 0],
      ['/shop/riders', { status: 1 }, 0],
      ['/shop/manager/take_order', { serial: '', isScan: true }, 4001],
      ['/shop/manager/take_order', { serial: '160003', isScan: false }, 4009], // ends two numbers
      ['/shop/manager/take_order', { serial: '999999', isScan: false }, 4004],
      ['/task/package_order', { serial: 'WJ202612160002' }, 4009], // not a packaged order
      ['/task/search', { s: '' }, 0],
      ['/order/update_location', { orderId: pending, locationData: '39.9,116.4' }, 0],
      ['/shop/transfer_task/manual', { from: 301, to: 302, operator: 22001 }, 4009], // 301 has no task
      ['/shop/transfer_task/manual', { from: 302, to: 302, operator: 22001 }, 4009],
      ['/shop/transfer_task/manual', { from: 302, to: 307 }, 4001],
      ['/task/transfer_vehicle', { from: -1, to: 302 }, 4004],
      ['/task/transfer_vehicle', { from: 304, to: 302 }, 4004], // other shop
    ];
    for (const [path, fields, code] of cases) {
      const reply = await post(path, fields);
      assert.equal(reply.code, code, `${path} ${JSON.stringify(fields)}: ${reply.msg}`);
      if (code !== 0) {
        assert.equal(reply.data, null);
        assert.ok(reply.msg, `${path} refusal has a msg`);
      }
    }
    for (const [path, query, code] of [
      ['/shop/get_info', { innerShopId: 101 }, 0],
      ['/shop/get_info', { innerShopId: 999 }, 4001],
      ['/shop/transfer_task/assign_available_vehicles', {}, 0],
      ['/shop/transfer_task/assign_available_operators', {}, 0],
    ]) assert.equal((await get(path, query)).code, code, path);
    assert.equal((await get('/shop/get_info', { innerShopId: 101 })).data.isPackagedEnable, true);
    assert.equal((await get('/shop/get_info', { innerShopId: 102 }, other)).data.isPackagedEnable, false);
    assert.equal((await post('/order/detail', { orderId: pending }, {})).code, 1001);
  });

  it('refuses malformed bodies on every path without a fault', async () => {
    const paths = (await sim.control('routes')).map((r) => r.split(' ')).filter(([, p]) => !p.startsWith('/login') && p !== '/app_log/save' && p !== '/user/logout' && p !== '/user/delete');
    const bodies = [
      { form: {} },
      { form: { orderId: '', status: '', period: '', type: '', serial: '', s: '', from: '', to: '' } },
      { form: { orderId: '1e3', pageNo: 'NaN', pageSize: '-5', status: '0x1', type: 'Infinity', butlerId: '[]' } },
      { form: { orderId: '99999999999999999999', locationData: 'nan,nan', from: '1.5', to: 'null' } },
      { json: { orderId: null, status: {}, period: [], type: true, serial: { a: 1 }, locationData: [1, 2] } },
      { json: [1, 2, 3] },
      { json: 'text' },
      { raw: { body: '{"orderId":', type: 'application/json' } },
      { raw: { body: '__proto__[x]=1&constructor=2&orderId=900002', type: 'application/x-www-form-urlencoded' } },
    ];
    for (const [method, path] of paths) {
      for (const body of bodies) {
        const reply = method === 'GET'
          ? await sim.request(`${path}?orderId=%00&innerShopId=abc`, { method: 'GET', headers: master })
          : await sim.request(path, { ...body, headers: master });
        assert.equal(reply.status, 200, `${method} ${path} ${JSON.stringify(body)}`);
        assert.notEqual(reply.body.code, 500, `${method} ${path} ${JSON.stringify(body)}: ${reply.body.msg}`);
        if (method === 'GET') break;
      }
    }
    assert.equal((await post('/shop/order/count', {})).code, 0, 'still serving');
  });

  it('dispatches, re-dispatches and sends back to the counter as the board, detail and counters show', async () => {
    const before = await counts();
    const riderOrders = async () => (await post('/shop/riders', { status: 1 })).data.riders.find((r) => r.id === 20006).totalOrderCount;
    const riderBefore = await riderOrders();
    const orderId = await firstIn(0);
    assert.equal((await post('/order/assignment',
      { orderId, type: 0, extraValue: 20006, reassignmentType: 0, reason: '' })).code, 0);
    let after = await counts();
    assert.equal(after.pending, before.pending - 1);
    assert.equal(after.taking, before.taking + 1);
    assert.ok(!(await listIds(0)).includes(orderId));
    assert.ok((await listIds(1)).includes(orderId));
    let d = await detail(orderId);
    assert.equal(d.taskStatus, 1);
    assert.equal(d.riderName, '孙骑手');
    assert.ok(Number.isInteger(d.scheduleTime));
    assert.equal(await riderOrders(), riderBefore + 1);

    // Re-dispatch to a vehicle: it waits for a loader, with the rider gone.
    assert.equal((await post('/order/reassignment',
      { orderId, type: 1, extraValue: 306, reassignmentType: 3, reason: '骑手繁忙' })).code, 0);
    d = await detail(orderId);
    assert.equal(d.taskStatus, 10);
    assert.equal(d.vehicleName, '无人车06');
    assert.equal(d.riderName, null);
    const board = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 100, status: 10 })).data;
    assert.ok(board.vehicles.some((v) => v.vehicleId === 306));

    // Back to the counter, then to the outside courier and back again.
    assert.equal((await post('/order/re_schedule', { orderId, notAutoDispatchTo: 1 })).code, 0);
    assert.equal((await detail(orderId)).notAutoDispatchTo, 1);
    assert.equal((await post('/order/dispatch', { orderId, type: 2, extraValue: 0 })).code, 0);
    assert.equal((await detail(orderId)).taskStatus, 20);
    assert.equal((await post('/order/cancel_external', { orderId })).code, 0);
    after = await counts();
    assert.deepEqual(after, before);
    const logs = (await post('/order/logs', { orderId })).data.orderLogs;
    assert.deepEqual(logs.slice(-5).map((l) => l.typeName), ['派单', '改派', '回到台面', '派单', '取消分配']);
    assert.match(logs[logs.length - 4].message, /骑手繁忙/);
  });

  it('finishes orders into the history: self pick-up, abnormal cancel and finish', async () => {
    const today = { period: 1 };
    const history = async () => (await post('/shop/order/history', today)).data;
    const before = await history();
    const pending = await firstIn(0);
    const [abnormalA, abnormalB] = await listIds(5);
    assert.equal((await post('/order/self_taken', { orderId: pending })).code, 0);
    assert.equal((await post('/order/abnormal_cancel', { orderId: abnormalA })).code, 0);
    assert.equal((await post('/order/abnormal_finish', { orderId: abnormalB })).code, 0);
    const after = await history();
    assert.equal(after.selfTakenCount, before.selfTakenCount + 1);
    assert.equal(after.canceledCount, before.canceledCount + 1);
    assert.equal(after.finishedCount, before.finishedCount + 2);
    const d = await detail(abnormalA);
    assert.equal(d.isCanceled, true);
    assert.ok(Number.isInteger(d.orderFinishTime));
    const selfTaken = (await post('/shop/order/history/list', { ...today, status: 6, pageNo: 0, pageSize: 20 })).data.orders;
    assert.equal(selfTaken[0].id, pending, 'newest first');
  });

  it('keeps the history counters equal to the history list lengths', async () => {
    const pad = (n) => String(n).padStart(2, '0');
    const day = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
    const now = new Date();
    const custom = { period: 4, startTime: `${day(new Date(now - 40 * 86400000))} 00:00:00`, endTime: `${day(now)} 23:59:59` };
    const keyOf = { 0: 'finishedCount', 1: 'overtimeCount', 4: 'canceledCount', 5: 'externalElemeCount', 6: 'selfTakenCount' };
    let total = 0;
    for (const range of [{ period: 1 }, { period: 2 }, { period: 3 }, custom, {}]) {
      const counters = (await post('/shop/order/history', range)).data;
      for (const [status, key] of Object.entries(keyOf)) {
        const orders = (await post('/shop/order/history/list', { ...range, status, pageNo: 0, pageSize: 1000 })).data.orders;
        assert.equal(orders.length, counters[key], `${JSON.stringify(range)} status ${status}`);
        total += orders.length;
      }
      assert.ok(counters.onTimeRates.every((r) => /^\d+\.\d$/.test(r.rate)));
    }
    assert.ok(total > 100, 'the generated history fills the periods');
    const month = (await post('/shop/order/history', { period: 3 })).data.finishedCount;
    const ranked = (await post('/shop/ranking', { period: 3, type: 1 })).data.rankings;
    assert.ok(ranked.length > 0 && month > 0);
    assert.deepEqual(ranked.map((r) => r.ranking), ranked.map((_, i) => i + 1));
    for (let i = 1; i < ranked.length; i++) assert.ok(ranked[i - 1].taskCount >= ranked[i].taskCount);
    for (const type of [2, 3, 4]) {
      assert.ok((await post('/shop/ranking', { period: 3, type })).data.rankings.length > 0, `board ${type}`);
    }
  });

  it('fills every period, history status and ranking board from the generated history', async () => {
    for (const period of [1, 2, 3]) {
      for (const status of [0, 1, 2, 4, 5, 6]) {
        const { orders } = (await post('/shop/order/history/list', { period, status, pageNo: 0, pageSize: 1 })).data;
        assert.equal(orders.length, 1, `period ${period} status ${status}`);
      }
      for (const type of [1, 2, 3, 4]) {
        assert.ok((await post('/shop/ranking', { period, type })).data.rankings.length > 0, `period ${period} board ${type}`);
      }
    }
  });

  it('serves vehicle states with transfer tasks and moves a vehicle\'s orders on a transfer', async () => {
    const arrived = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 10, status: 14 })).data;
    const states = new Map(arrived.vehicles.map((v) => [v.vehicleId, v]));
    assert.equal(states.get(303).extraData.transferTask.toVehicleName, '无人车09');
    assert.equal(states.get(303).arrivedShop, true);
    assert.equal(states.get(306).vehicleName, states.get(303).vehicleName, 'two states under one name');
    assert.match(states.get(303).normalTemplate, /\$\{timestamp\}/);
    const arriving = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 10, status: 13 })).data;
    assert.equal(arriving.vehicles.find((v) => v.vehicleId === 302).extraData.transferTask.operationName, '黄管家');
    assert.equal((await post('/shop/order/list_info', { pageNo: 0, pageSize: 10, status: 0 })).data.vehicles, undefined);

    assert.equal((await post('/shop/transfer_task/manual', { from: 302, to: 308, operator: 22002 })).code, 0);
    const changed = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 10, status: 13 })).data;
    const task = changed.vehicles.find((v) => v.vehicleId === 302).extraData.transferTask;
    assert.deepEqual([task.toVehicleId, task.operationName], [308, '吴管家']);

    const on302 = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 100, status: 13 })).data.orders
      .filter((o) => o.vehicleName === '无人车02').map((o) => o.id);
    assert.ok(on302.length > 0);
    const moved = await post('/task/transfer_vehicle', { from: 302, to: 308 });
    assert.equal(moved.code, 0);
    for (const id of on302) assert.equal((await detail(id)).vehicleName, '无人车08');
    const after = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 10, status: 13 })).data;
    assert.equal(after.vehicles.find((v) => v.vehicleId === 302), undefined);
    assert.equal(after.vehicles.find((v) => v.vehicleId === 308).extraData.transferTask, undefined);
  });

  it('picks orders up by number and packs packaged ones', async () => {
    const before = await counts();
    const take = await post('/shop/manager/take_order', { serial: 'WJ202612160001', isScan: true }); // preparing
    assert.equal(take.code, 0);
    assert.equal((await detail(900001)).taskStatus, 0);
    const loaderTaking = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 10, status: 10 })).data.orders[0];
    const { serial } = await detail(loaderTaking.id);
    assert.equal((await post('/shop/manager/take_order', { serial: serial.slice(-6), isScan: false })).code, 0);
    assert.equal((await detail(loaderTaking.id)).taskStatus, 11);
    assert.equal((await post('/shop/manager/take_order', { serial: serial.slice(-6), isScan: false })).code, 4009);
    const after = await counts();
    assert.deepEqual([after.preparing, after.pending], [before.preparing - 1, before.pending + 1]);

    const packaged = (await post('/shop/order/list_info', { pageNo: 0, pageSize: 100, status: 11 })).data.orders
      .find((o) => o.originType === 1010);
    assert.equal(packaged.extension[packaged.originTypeName].orderCount, 3);
    const packed = await post('/task/package_order', { serial: (await detail(packaged.id)).serial });
    assert.deepEqual(packed, { code: 0, msg: 'success', data: { title: packaged.title } });
    assert.equal((await detail(packaged.id)).taskStatus, 12);

    const found = (await post('/task/search', { s: '2026121601' })).data.tasks;
    assert.ok(found.length >= 25);
    assert.ok(found.every((t) => t.serial.includes('2026121601')));
    assert.deepEqual((await post('/task/search', { s: 'WJ' }, other)).data.tasks, [], 'other shop sees none');
  });

  it('takes a corrected location only as two finite numbers in range', async () => {
    const orderId = await firstIn(6);
    for (const bad of ['', '39.9', '39.9,', ',116.4', '91,116', '39.9,181', 'nan,116', '39.9,Infinity', '1,2,3', 'a,b']) {
      assert.equal((await post('/order/update_location', { orderId, locationData: bad })).code, 4001, bad);
    }
    assert.equal((await detail(orderId)).isAddressModifyAble, true);
    assert.equal((await post('/order/update_location', { orderId, locationData: '-33.5,151.0' })).code, 0);
    const d = await detail(orderId);
    assert.deepEqual(d.deliveryLocation, { lat: -33.5, lng: 151 });
    assert.equal(d.taskStatus, 0, 'a corrected order goes back to the counter');
  });

  it('serves the detail\'s goods, abnormal reports and photos, and every order\'s log', async () => {
    const d = await detail(900002);
    assert.equal(d.cargoList.length, 3);
    assert.equal((await detail(900003)).cargoList.length, 1);
    const abnormal = await detail(900004);
    assert.equal(abnormal.abnormalList[0].userName, '张骑手');
    assert.equal(abnormal.abnormalList[0].imageList.length, 2);
    // A report without its category, by somebody without a number, and a photo listed twice.
    const second = (await detail(900136)).abnormalList;
    assert.deepEqual([second[1].abnormalCategory, second[1].userMobile, second[1].imageList], [null, '', []]);
    assert.ok(second[1].abnormalReason.length > 10);
    assert.equal(second[0].imageList[0], second[0].imageList[2]);
    const photo = await fetch(abnormal.abnormalList[0].imageList[0]);
    assert.equal(photo.status, 200);
    assert.equal(photo.headers.get('content-type'), 'image/png');
    assert.equal((await photo.arrayBuffer()).byteLength, Number(photo.headers.get('content-length')));
    assert.equal((await fetch(`${sim.base}/photos/missing.png`)).status, 404);
    assert.equal((await fetch(`${sim.base}/photos/..%2Fstation.json`)).status, 404);
    const chunked = await fetch(`${sim.base}/photos/chunked.png`);
    assert.equal(chunked.headers.get('content-length'), null);
    assert.ok((await chunked.arrayBuffer()).byteLength > 0);
    const signed = (await post('/shop/order/history/list', { period: 2, status: 0, pageNo: 0, pageSize: 50 })).data.orders;
    const withPhoto = await Promise.all(signed.map((o) => detail(o.id)));
    assert.ok(withPhoto.some((x) => x.signedImageList.length === 1 && Number.isInteger(x.signedType)));
    for (const status of [-1, 0, 5, 10, 13, 15, 2, 23]) {
      const id = await firstIn(status);
      const logs = (await post('/order/logs', { orderId: id })).data.orderLogs;
      assert.ok(logs.length >= 1 && logs.every((l) => typeof l.typeName === 'string' && Number.isInteger(l.timestamp)), `${id}`);
    }
  });

  it('records the requests with their exact fields, and refuses, holds and drops on demand', async () => {
    await post('/shop/order/history/list', { period: 1, status: 0, pageSize: 20, pageNo: 0 });
    const [seen] = await sim.control('requests', { path: '/shop/order/history/list' });
    assert.deepEqual(seen.params, { period: '1', status: '0', pageSize: '20', pageNo: '0' });
    assert.equal('startTime' in seen.params, false);
    assert.equal(seen.method, 'POST');
    assert.equal((await sim.control('clear-requests')).cleared > 0, true);
    assert.deepEqual(await sim.control('requests'), []);

    await sim.control('fail', { path: '/order/detail', code: 5005, times: 2, msg: '服务繁忙' });
    const orderId = await firstIn(0);
    for (let i = 0; i < 2; i++) assert.deepEqual(await post('/order/detail', { orderId }), { code: 5005, msg: '服务繁忙', data: null });
    assert.equal((await post('/order/detail', { orderId })).code, 0);
    // A refused action changes nothing.
    await sim.control('fail', { path: '/order/re_schedule', code: 5000 });
    const taking = await firstIn(1);
    assert.equal((await post('/order/re_schedule', { orderId: taking, notAutoDispatchTo: 0 })).code, 5000);
    assert.equal((await detail(taking)).taskStatus, 1);

    await sim.control('drop', { path: '/order/logs' });
    await assert.rejects(post('/order/logs', { orderId }));
    assert.equal((await post('/order/logs', { orderId })).code, 0);

    await sim.control('delay', { path: '/order/detail', ms: 400, times: 1 });
    const arrivals = [];
    await Promise.all([
      post('/order/detail', { orderId }).then(() => arrivals.push('detail')),
      new Promise((r) => setTimeout(r, 50)).then(() => post('/order/logs', { orderId })).then(() => arrivals.push('logs')),
    ]);
    assert.deepEqual(arrivals, ['logs', 'detail']);
    assert.equal((await sim.control('requests', { path: '/order/detail' })).length, 5);
  });

  it('holds the replies of a path until they are released, refused ones too', async () => {
    const orderId = await firstIn(0);
    await sim.control('clear-requests');
    const heldCount = async (path) => (await sim.control('held', path ? { path } : {})).length;
    const until = async (what, check) => {
      for (let i = 0; i < 200; i++) {
        if (await check()) return;
        await new Promise((r) => setTimeout(r, 25));
      }
      assert.fail(`waited in vain: ${what}`);
    };
    await sim.control('hold', { path: '/order/detail', times: 2 });
    await sim.control('fail', { path: '/order/logs', code: 5005, msg: '服务繁忙' });
    await sim.control('hold', { path: '/order/logs', times: 1 });
    const answered = [];
    const track = (name, reply) => reply.then((body) => { answered.push(name); return body; });
    const first = track('detail 1', post('/order/detail', { orderId }));
    await until('the first detail held', async () => (await heldCount('/order/detail')) === 1);
    const second = track('detail 2', post('/order/detail', { orderId }));
    const refused = track('logs', post('/order/logs', { orderId }));
    await until('three replies held', async () => (await heldCount()) === 3);
    const held = await sim.control('held');
    const seqs = (await sim.control('requests')).map((r) => r.seq);
    assert.deepEqual(held.map((h) => h.seq), seqs, 'each held reply names its request, oldest first');
    // Other paths, and a path whose holds are used up, answer meanwhile.
    assert.equal((await post('/order/logs', { orderId })).code, 0);
    assert.deepEqual(answered, []);

    assert.deepEqual((await sim.control('release', { path: '/order/logs' })).held, []);
    assert.deepEqual(await refused, { code: 5005, msg: '服务繁忙', data: null });
    const one = await sim.control('release', { path: '/order/detail', count: 1 });
    assert.deepEqual(one.released, [held[0].seq]);
    assert.deepEqual(one.held.map((h) => h.seq), [held[1].seq]);
    assert.equal((await first).code, 0);
    assert.deepEqual(answered, ['logs', 'detail 1']);
    await sim.control('release', { path: '/order/detail' });
    assert.equal((await second).data.id, orderId);
    // The rule was for two replies: the third comes at once.
    assert.equal((await post('/order/detail', { orderId })).code, 0);

    // A held reply whose client went away is dropped; clearing the rules sends the others.
    await sim.control('hold', { path: '/order/detail' });
    const giveUp = new AbortController();
    const abandoned = sim.request('/order/detail', { form: { orderId }, headers: master, signal: giveUp.signal });
    await until('the abandoned request held', async () => (await heldCount('/order/detail')) === 1);
    giveUp.abort();
    await assert.rejects(abandoned);
    await until('the abandoned reply dropped', async () => (await heldCount('/order/detail')) === 0);
    const waiting = post('/order/detail', { orderId });
    await until('the next one held', async () => (await heldCount('/order/detail')) === 1);
    await sim.control('clear-requests', { rules: true });
    assert.equal((await waiting).code, 0);
    assert.deepEqual(await sim.control('held'), []);
    assert.equal((await post('/order/detail', { orderId })).code, 0);
  });

  it('pushes "order_count" exactly when a counter changed, also for a tick and seeded orders', async () => {
    const socket = io(`${sim.base}/user`, { transports: ['websocket'], extraHeaders: master, reconnection: false, forceNew: true });
    const got = [];
    socket.on('order_count', (c) => got.push(c));
    await withTimeout(new Promise((resolve, reject) => { socket.once('connect', resolve); socket.once('connect_error', reject); }), 'connect');
    const settle = () => new Promise((r) => setTimeout(r, 150));
    try {
      const onVehicle = await firstIn(13);
      assert.equal((await post('/shop/order/assign_butler', { orderId: onVehicle, butlerId: 22006 })).code, 0);
      assert.equal((await post('/order/update_location', { orderId: await firstIn(0), locationData: '40,116' })).code, 0);
      await settle();
      assert.equal(got.length, 0, 'no counter moved');
      assert.equal((await detail(onVehicle)).butlerName, '褚管家');

      const orderId = await firstIn(0);
      await post('/order/assignment', { orderId, type: 1, extraValue: 301, reassignmentType: 0, reason: '' });
      await settle();
      assert.equal(got.length, 1);
      assert.deepEqual(got[0], await counts());

      const steps = await sim.control('tick', { count: 5 });
      await settle();
      const changedSteps = steps.filter((s) => s.moved || s.created).length;
      assert.ok(got.length >= 2 && got.length <= 1 + 2 * changedSteps);
      assert.deepEqual(got[got.length - 1], await counts());

      const seeded = await sim.control('seed-orders', { status: 13, count: 1000 });
      await settle();
      assert.equal(seeded.counts.arriving, (await counts()).arriving);
      assert.ok((await listIds(13)).length >= 1000);
    } finally {
      socket.close();
    }
  });
});
