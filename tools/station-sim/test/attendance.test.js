'use strict';
// Shifts and attendance: the schedule and a person's record come from one model, so a person's
// seconds of a day agree on both and the month is the sum of its days.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');
const { dayText } = require('../src/attendance');

const kMaster = '13800000001';

function daysAgo(n) {
  const d = new Date();
  return dayText(new Date(d.getFullYear(), d.getMonth(), d.getDate() - n));
}

describe('station-sim shifts and attendance', { timeout: 60000 }, () => {
  let sim;
  let master;
  const get = (path) => sim.request(path, { method: 'GET', headers: master }).then((r) => r.body);

  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    master = await sim.session(kMaster);
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset'));

  it('lists two shifts today with the cases the pages show', async () => {
    const reply = await get(`/shop/arrange?date=${daysAgo(0)}`);
    assert.equal(reply.code, 0);
    const shifts = reply.data.arranges;
    assert.equal(shifts.length, 2);
    assert.ok(shifts.every((s) => typeof s.arrangeId === 'number' && s.innerShopArrangeEnabled === true));
    assert.deepEqual(shifts.map((s) => `${s.beginAt}-${s.endAt}`), ['08:00-14:00', '14:00-22:00']);
    const people = shifts.flatMap((s) => s.arrangedUsers);
    assert.equal(people.length, 5);
    assert.equal(people[0].onlineSecondsOfDay, 0, 'on a shift with 0 s');
    assert.equal(people[1].onlineSecondsOfDay, 3700);
    assert.ok(people.some((p) => !('isPartTime' in p)), 'an entry without isPartTime');
  });

  it('a day without a shift lists everyone, someone resting; arranging switched off says so', async () => {
    const shiftless = (await get(`/shop/arrange?date=${daysAgo(4)}`)).data.arranges;
    assert.equal(shiftless.length, 1);
    assert.ok(!('arrangeId' in shiftless[0]));
    assert.equal(shiftless[0].innerShopArrangeEnabled, true);
    assert.ok(shiftless[0].arrangedUsers.some((p) => p.onlineSecondsOfDay === 0));

    await sim.control('arrange-enabled', { shopId: 101, enabled: false });
    const off = (await get(`/shop/arrange?date=${daysAgo(0)}`)).data.arranges;
    assert.equal(off.length, 1);
    assert.equal(off[0].innerShopArrangeEnabled, false);
    await sim.control('arrange-enabled', { shopId: 101, enabled: true });
    assert.equal((await get(`/shop/arrange?date=${daysAgo(0)}`)).data.arranges.length, 2);
  });

  it("a person's day agrees with the schedule and the month is the sum of its days", async () => {
    const day = daysAgo(1);
    const schedule = (await get(`/shop/arrange?date=${day}`)).data.arranges;
    const person = schedule.flatMap((s) => s.arrangedUsers || []).find((p) => p.onlineSecondsOfDay > 0);
    assert.ok(person, 'someone on line yesterday');
    const record = (await get(`/task/arrange?userId=${person.userId}&date=${day}`)).data;
    assert.equal(record.onlineSecondsOfDay, person.onlineSecondsOfDay);
    // The timeline's spans add up to the day's seconds.
    let sum = 0;
    for (let i = 0; i + 1 < record.timeline.length; i += 2) {
      assert.deepEqual([record.timeline[i].status, record.timeline[i + 1].status], [1, 0]);
      sum += record.timeline[i + 1].timestamp - record.timeline[i].timestamp;
    }
    assert.equal(sum, record.onlineSecondsOfDay);
    assert.ok(record.arranges.every((a) => typeof a === 'string'));

    // The month: the sum of the days of the month that have data.
    const [y, m] = day.split('-').map(Number);
    let month = 0;
    for (let d = 1; d <= new Date(y, m, 0).getDate(); d++) {
      const text = dayText(new Date(y, m - 1, d));
      const one = await get(`/task/arrange?userId=${person.userId}&date=${text}`);
      if (one.code === 0) month += one.data.onlineSecondsOfDay;
    }
    assert.equal(record.onlineSecondsOfMonth, month);
  });

  it('refuses a bad date and a person of another shop', async () => {
    assert.notEqual((await get('/shop/arrange?date=2026-13-01')).code, 0);
    assert.notEqual((await get(`/task/arrange?userId=999999&date=${daysAgo(0)}`)).code, 0);
  });
});
