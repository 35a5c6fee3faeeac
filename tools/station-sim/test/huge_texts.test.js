'use strict';
// Huge display texts: which texts of a reply are enlarged, which the app needs as they are, and
// the setting over the control interface and the command line.

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');
const { enlarge, enlargeTexts, isDisplayText } = require('../src/huge_texts');
const { startSim } = require('../test_support/harness');

const kMaster = '13800000001';

describe('huge display texts', { timeout: 30000 }, () => {
  it('enlarges what the app only shows and keeps what it parses, compares or sends back', () => {
    const cases = [
      // [key, value, enlarged]
      ['receiverName', '林先生', true],
      ['cargoUnit', '盒', true],
      ['endAt', '14:00', true],
      ['name', 'TV Box 3', true],
      ['cargoSpec', '400g', true],
      ['normalTemplate', '预计${timestamp}后出发', true],
      ['msg', '车辆已到达望京花园', true],
      ['id', '望京', false],
      ['vehicleId', 'V-301', false],
      ['token', 'a9c1 e0', false],
      ['bizId', 'biz 1', false],
      ['openCabinetCode', '4006', false],
      ['mobile', '13700000001', false],
      ['bleName', 'TV-0301', false],
      ['picUrl', 'x y', false],
      ['title', '', false],
      ['count', '12', false],
      ['distance', '-3.5', false],
      ['smsIds', '1,2,3', false],
      ['createTime', '2026-12-17 08:30:00', false],
      ['day', '2026-12-17', false],
      ['link', 'http://127.0.0.1/p.png', false],
      ['file', 'abnormal-1.png', false],
      ['type', 'PICK', false],
      ['state', 'inReview', false],
      ['digest', '0123456789abcdef0123', false],
    ];
    for (const [key, value, enlarged] of cases) {
      assert.equal(isDisplayText(key, value), enlarged, `${key}: ${JSON.stringify(value)}`);
    }
  });

  it('repeats a text to the size, starting with itself, never splitting a surrogate pair', () => {
    const big = enlarge('林先生', 1000);
    assert.equal(big.length, 1000);
    assert.ok(big.startsWith('林先生林先生'));
    const emoji = enlarge('a😀', 98); // 3 units a repetition: the 98th unit is a high surrogate
    assert.equal(emoji.length, 97);
    assert.ok(emoji.endsWith('😀a'), 'the cut falls before the pair');
    assert.equal(enlarge('x'.repeat(50), 10), 'x'.repeat(50));
  });

  it('walks objects and arrays, copies them, and leaves numbers, booleans and null alone', () => {
    const data = {
      orders: [{ id: 7, receiverName: '何女士', receiverMobile: '13700000002', taskStatus: 2, paid: true }],
      cargoList: [{ cargoName: '鸡蛋', cargoUnit: '箱', count: 3, note: null }],
      tags: ['冷藏', 'PICK'],
    };
    const out = enlargeTexts(data, 64);
    assert.equal(out.orders[0].receiverName.length, 64);
    assert.deepEqual({ ...out.orders[0], receiverName: '' }, { ...data.orders[0], receiverName: '' });
    assert.equal(out.cargoList[0].cargoUnit, '箱'.repeat(64));
    assert.equal(out.cargoList[0].count, 3);
    assert.equal(out.cargoList[0].note, null);
    assert.deepEqual(out.tags, ['冷藏'.repeat(32), 'PICK']);
    assert.equal(data.orders[0].receiverName, '何女士', 'the source is not changed');
  });

  describe('the setting', () => {
    let sim;
    before(async () => { sim = await startSim(['--count-interval', '0']); });
    after(async () => { await sim.stop(); });

    it('is off by default, enlarges the replies while on, and the station keeps its records', async () => {
      const headers = await sim.session(kMaster);
      const shops = async () => (await sim.request('/user/shops', { headers })).body.data.innerShops;
      const before = await shops();
      assert.deepEqual(await sim.control('huge-texts'), { size: 0 });
      assert.deepEqual(await sim.control('huge-texts', { mode: 'on', size: 5000 }), { size: 5000 });
      const huge = await shops();
      assert.equal(huge[0].id, before[0].id);
      assert.equal(huge[0].name.length, 5000);
      assert.ok(huge[0].name.startsWith(before[0].name));
      assert.deepEqual(await sim.control('huge-texts', { mode: 'off' }), { size: 0 });
      assert.deepEqual(await shops(), before);
    });

    it('enlarges from the start with --huge-texts, to the default size when switched on', async () => {
      const other = await startSim(['--count-interval', '0', '--huge-texts', '300']);
      try {
        const reply = await other.login(kMaster);
        assert.equal(reply.data.userInfo.name.length, 300);
        assert.equal(reply.data.userInfo.mobile, kMaster);
        assert.equal((await other.control('huge-texts', { mode: 'on' })).size, 102400);
      } finally {
        await other.stop();
      }
    });
  });
});
