'use strict';
// Communities and community groups: the shop's and a butler's communities over one model
// (the detail's community count follows a save), the groups with and without their lists,
// the available butlers, and a group's butlers changed.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

describe('station-sim communities', { timeout: 60000 }, () => {
  let sim;
  let master;
  let other;
  const post = (path, form = {}, headers = master) => sim.request(path, { form, headers }).then((r) => r.body);
  const ids = (list) => list.map((e) => e.id);

  before(async () => {
    sim = await startSim(['--count-interval', '0', '--order-tick', '0']);
    master = await sim.session('13800000001');
    other = await sim.session('13800000006');
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset'));

  it('serves the shop\'s communities and a butler\'s, and saves a butler\'s set in its order', async () => {
    const shop = (await post('/shop/communities', { userId: 22001 })).data.communities;
    assert.equal(shop.length, 12);
    assert.ok(shop.every((c) => typeof c.name === 'string'));
    assert.deepEqual(ids((await post('/user/communities', { userId: 22001 })).data.communities), [401, 402, 405]);
    assert.equal((await post('/user/detail', { userId: 22001 })).data.communityCount, 3);

    assert.equal((await post('/user/update_communities', { userId: 22001, communities: '407,401' })).code, 0);
    assert.deepEqual(ids((await post('/user/communities', { userId: 22001 })).data.communities), [407, 401]);
    assert.equal((await post('/user/detail', { userId: 22001 })).data.communityCount, 2);
    assert.equal((await post('/user/update_communities', { userId: 22001, communities: '' })).code, 0);
    assert.deepEqual((await post('/user/communities', { userId: 22001 })).data.communities, []);

    // Refused: a community of another shop, a malformed list, a person of another shop.
    assert.equal((await post('/user/update_communities', { userId: 22001, communities: '404' })).code, 4001);
    assert.equal((await post('/user/update_communities', { userId: 22001, communities: '401,x' })).code, 4001);
    assert.equal((await post('/user/communities', { userId: 22001 }, other)).code, 4004);
    assert.equal((await post('/shop/communities', { userId: 22001 }, other)).code, 4004);
  });

  it('serves the groups, the available butlers, and changes a group\'s butlers', async () => {
    const groups = async () => (await post('/shop/community_groups')).data.communityGroupList;
    const listed = await groups();
    assert.deepEqual(ids(listed), [601, 602, 603]);
    assert.deepEqual(ids(listed[0].butlers), [22001, 22002]);
    assert.deepEqual(ids(listed[1].butlers), [22004]);
    assert.ok(!('butlers' in listed[2]) && !('communities' in listed[2]), 'a group sent without its lists');
    const grouped = [...ids(listed[0].communities), ...ids(listed[1].communities)];
    assert.equal(new Set(grouped).size, 12, 'every community of the shop in one group');
    assert.deepEqual(ids((await post('/shop/community_groups', {}, other)).data.communityGroupList), [604]);

    const available = (await post('/shop/community_available_butlers')).data.communityGroupButlers;
    assert.ok(!ids(available).includes(22004), 'a resting butler is not available');
    assert.ok(ids(available).includes(22001));
    assert.ok(available.every((b) => b.workingState !== 0 && typeof b.name === 'string'));

    assert.equal((await post('/shop/update_community_group_butlers', { groupId: 602, butlerIds: '22005,22001' })).code, 0);
    assert.deepEqual(ids((await groups())[1].butlers), [22005, 22001]);
    assert.equal((await post('/shop/update_community_group_butlers', { groupId: 603, butlerIds: '' })).code, 0);
    assert.deepEqual((await groups())[2].butlers, []);
    assert.equal((await post('/shop/update_community_group_butlers', { groupId: 604, butlerIds: '' })).code, 4004);
    assert.equal((await post('/shop/update_community_group_butlers', { groupId: 601, butlerIds: '20001' })).code, 4001);
    assert.equal((await post('/shop/update_community_group_butlers', { groupId: 601, butlerIds: '22003' })).code, 4001);
  });
});
