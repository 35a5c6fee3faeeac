'use strict';
// The seeded parts of the order world: the life-cycle ticker, the generated history, and the
// checks that refuse a fixture whose order world does not hold together.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { describe, it } = require('node:test');
const { Station, FixtureError, kCounterOfState } = require('../src/station');
const { OrderTicker } = require('../src/ticker');
const { kFixture } = require('../test_support/harness');

const fixture = () => JSON.parse(fs.readFileSync(kFixture, 'utf8'));
const kNow = Date.UTC(2026, 11, 16, 4, 0, 0);

function run(seed, steps) {
  const sim = { station: new Station(fixture(), { now: kNow }) };
  const ticker = new OrderTicker(sim, { seed });
  return { sim, steps: Array.from({ length: steps }, () => ticker.step()) };
}

describe('order life cycle', () => {
  it('repeats the same moves for one seed and others for another', () => {
    const a = run(7, 60);
    const b = run(7, 60);
    assert.deepEqual(a.steps, b.steps);
    assert.notDeepEqual(run(8, 60).steps, a.steps);
    assert.ok(a.steps.filter((s) => s.created).length > 5, 'new orders come in');
  });

  it('moves orders only along their paths and keeps the counters consistent', () => {
    const allowed = new Set(['-1>0', '0>1', '1>2', '2>3', '10>11', '11>12', '12>13', '13>14', '14>15', '15>3',
      '20>21', '21>22', '22>23', '23>3']);
    const { sim, steps } = run(3, 400);
    for (const { moved } of steps) {
      if (moved) assert.ok(allowed.has(`${moved.from}>${moved.to}`), `${moved.from}>${moved.to}`);
    }
    const { station } = sim;
    const finished = steps.filter((s) => s.moved && s.moved.to === 3).map((s) => station.orderById.get(s.moved.orderId));
    assert.ok(finished.length > 10);
    for (const order of finished) {
      assert.ok(['delivered', 'overtime', 'external'].includes(order.finishType));
      assert.equal(order.logs[order.logs.length - 1].typeName, '完成');
    }
    const relayed = steps.filter((s) => s.moved && s.moved.to === 15).map((s) => station.orderById.get(s.moved.orderId));
    for (const order of relayed) assert.ok(station.workerById.get(order.butlerId), 'a relayed order has a butler');
    for (const shop of station.shops) {
      const total = Object.values(station.counts(shop.id)).reduce((x, y) => x + y, 0);
      assert.equal(total, station.orders.filter((o) => o.shopId === shop.id && kCounterOfState.has(o.taskStatus)).length);
    }
  });

  it('generates the same finished orders for one seed over 90 days', () => {
    const one = new Station(fixture(), { now: kNow });
    const two = new Station(fixture(), { now: kNow });
    const { firstId } = fixture().history;
    const finished = (s) => s.orders.filter((o) => o.id >= firstId && o.id < 900000);
    assert.deepEqual(finished(one), finished(two));
    const ages = finished(one).map((o) => kNow / 1000 - o.orderFinishTime);
    assert.ok(Math.min(...ages) < 86400 && Math.max(...ages) > 88 * 86400 && Math.max(...ages) < 90 * 86400,
      'spread over the last 90 days');
    assert.ok(finished(one).every((o) => o.orderFinishTime <= kNow / 1000));
    const types = new Set(finished(one).map((o) => o.finishType));
    assert.deepEqual([...types].sort(), ['abnormal', 'cancelled', 'delivered', 'external', 'overtime', 'selfTaken']);
  });

  it('lists every fault of an order world that does not hold together', () => {
    const broken = fixture();
    broken.transferTasks[0].toVehicleId = 399;
    broken.transferTasks[1].operationId = 20001; // a rider, not a butler
    broken.vehicleStates[0].vehicleId = 398;
    broken.orders.find((o) => o.id === 900004).abnormalList[0].imageList.push('nowhere.png');
    broken.orders.find((o) => o.id === 900004).abnormalList[0].userId = 12345;
    broken.orders.find((o) => o.id === 900002).signedImageList = ['../station.json'];
    broken.orders.find((o) => o.id === 900003).riderId = 20005; // a rider of shop 102
    broken.history.firstId = 900001;
    let error;
    try {
      new Station(broken); // eslint-disable-line no-new
    } catch (err) {
      error = err;
    }
    assert.ok(error instanceof FixtureError);
    const expected = [
      /transferTasks\[0\].*no vehicle 399/, /transferTasks\[1\].*operationId 20001 is not a butler/,
      /vehicleStates\[0\]: no vehicle 398/, /photo nowhere.png does not exist/, /abnormalList\[0\]: no person 12345/,
      /photo "..\/station.json" is not a file name/, /rider 20005 is in another shop/, /history: order ids from 900001/,
    ];
    for (const pattern of expected) assert.ok(error.problems.some((p) => pattern.test(p)), `${pattern}\n${error.problems.join('\n')}`);
    assert.equal(error.problems.length, expected.length);
  });
});
