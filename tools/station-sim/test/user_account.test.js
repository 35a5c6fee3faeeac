'use strict';
// The account's own paths (shops, shop switch, deletion) and the app update server on its own
// port: both path forms, the offer set by "app-version", and the recorded headers.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

const kTwoShopMaster = '13800000001';
const kRestricted = '13800000005';
const kOtherShopMaster = '13800000006';

describe('station-sim account paths and update server', { timeout: 60000 }, () => {
  let sim;
  let updateBase;
  const post = (path, form, headers) => sim.request(path, { form, headers }).then((r) => r.body);
  const update = (path, headers = {}) => fetch(updateBase + path, { headers }).then(async (r) => ({ status: r.status, body: await r.json() }));

  before(async () => {
    sim = await startSim(['--count-interval', '0', '--update-port', '0']);
    const line = await sim.waitForLine(/update server on 127\.0\.0\.1:\d+/);
    updateBase = `http://127.0.0.1:${/:(\d+)$/.exec(line)[1]}`;
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset'));

  it('lists the account\'s shops and switches only to one of them; the lists follow', async () => {
    const master = await sim.session(kTwoShopMaster);
    const shops = await post('/user/shops', {}, master);
    assert.deepEqual(shops.data.innerShops, [{ id: 101, name: '望京配送站' }, { id: 102, name: '酒仙桥配送站' }]);
    const single = await post('/user/shops', {}, await sim.session(kOtherShopMaster));
    assert.deepEqual(single.data.innerShops.map((s) => s.id), [102]);

    const riders = async () => (await post('/shop/riders', {}, master)).data.riders.map((r) => r.id).sort();
    const before101 = await riders();
    for (const [shopId, code] of [[103, 4009], [0, 4009], ['x', 4001]]) {
      assert.equal((await post('/user/switch_shop', { shopId }, master)).code, code, String(shopId));
    }
    assert.deepEqual(await riders(), before101, 'a refused switch changes nothing');
    assert.equal((await post('/user/switch_shop', { shopId: 102 }, master)).code, 0);
    const after102 = await riders();
    assert.notDeepEqual(after102, before101);
    const other = await sim.session(kOtherShopMaster);
    assert.deepEqual(after102, (await post('/shop/riders', {}, other)).data.riders.map((r) => r.id).sort());
    // A new login starts in the shop switched to.
    assert.equal((await sim.login(kTwoShopMaster)).data.userInfo.shopId, 102);
  });

  it('deletes an account: its sessions end and its number logs in as a new account; a refusal keeps it', async () => {
    const first = await sim.session(kOtherShopMaster);
    const second = await sim.session(kOtherShopMaster);
    assert.equal((await post('/user/delete', {}, first)).code, 0);
    assert.equal((await post('/user/shops', {}, second)).code, 1001, 'every session ended');
    assert.equal((await sim.login(kOtherShopMaster)).code, 1003, 'registered anew, under review');

    const restricted = await sim.session(kRestricted);
    const refused = await post('/user/delete', {}, restricted);
    assert.deepEqual([refused.code, refused.msg], [4009, '账号受限期间不能注销']);
    assert.equal((await post('/user/shops', {}, restricted)).code, 0);
  });

  it('answers both update paths from the offer, leaving out fields not given, and records headers', async () => {
    await sim.control('update-requests', { clear: true });
    await sim.control('app-version', {});
    const none = await update('/v/auto.korrant.master-2.3.1.45-official-ios');
    assert.deepEqual([none.status, none.body.code, none.body.data], [200, 0, null]);

    await sim.control('app-version', { status: 200, version: '2.4.0.1', forceUpdate: 0, appStoreUrl: 'https://apps.example/x' });
    for (const path of ['/v/auto.korrant.master-2.3.1.45-official-ios', '/v/com.torvi.stationmaster/2.3.1.45/official/ios/10001']) {
      const offered = await update(path, { app_name: 'torvi_station_master' });
      assert.equal(offered.body.code, 200, path);
      assert.deepEqual(offered.body.data, { version: '2.4.0.1', forceUpdate: 0, appStoreUrl: 'https://apps.example/x' }, path);
    }
    await sim.control('app-version', { status: '0', version: '9.9.9.9' });
    assert.equal((await update('/v/auto.korrant.master-1.0.0-official-ios')).body.code, 0);
    assert.equal((await update('/v/other')).status, 404);

    const { requests } = await sim.control('update-requests');
    assert.deepEqual(requests.map((r) => r.form), ['bundle', 'bundle', 'package', 'bundle', null]);
    assert.equal(requests[1].headers.app_name, 'torvi_station_master');
    assert.equal(requests[2].path, '/v/com.torvi.stationmaster/2.3.1.45/official/ios/10001');
  });
});
