'use strict';
// Communities and community groups: the shop's communities, the communities a person is
// responsible for (stored on the person as communityIds, so the detail's "communityCount"
// follows them), the shop's community groups with their butlers, and the butlers that can be
// assigned to a group (the shop's butlers who are not resting).

const { ApiError, Codes, intField } = require('../src/envelope');

const kResting = 0;

/** The person `userId` of the caller's shop. */
function personOf({ station, account, params }) {
  const id = intField(params, 'userId');
  const entry = station.workerById.get(id);
  if (!entry || entry.worker.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `人员不存在: ${id}`);
  return entry.worker;
}

/** Decimal ids joined by "," ("" or absent: none), duplicates dropped, order kept. */
function idList(params, name) {
  const text = String(params[name] ?? '').trim();
  if (text === '') return [];
  const ids = [];
  for (const part of text.split(',')) {
    if (!/^\d+$/.test(part.trim())) throw new ApiError(Codes.badField, `参数 ${name} 必须是以逗号分隔的整数`);
    const id = Number(part.trim());
    if (!ids.includes(id)) ids.push(id);
  }
  return ids;
}

const communityJson = (c) => ({ id: c.id, name: c.name ?? null });
const butlerJson = (b) => ({ id: b.id, name: b.name ?? null, workingState: b.workingState ?? null });

/** The butlers of a shop, in fixture order. */
function shopButlers(station, shopId) {
  return station.butlers.filter((b) => b.shopId === shopId);
}

/** A group as the groups page reads it; a group stored without a list is sent without its key. */
function groupJson(station, group) {
  const json = { id: group.id, name: group.name ?? null };
  if (group.butlerIds) {
    // A person who has since left the butlers is no longer shown in the group.
    json.butlers = group.butlerIds
      .map((id) => station.workerById.get(id))
      .filter((entry) => entry && entry.kind === 'butlers')
      .map((entry) => butlerJson(entry.worker));
  }
  if (group.communityIds) {
    json.communities = group.communityIds.map((id) => communityJson(station.communityById.get(id)));
  }
  return json;
}

function register(router) {
  // {userId} -> {communities}: every community of the caller's shop.
  router.post('/shop/communities', (ctx) => {
    personOf(ctx);
    const { station, account } = ctx;
    return { communities: station.communities.filter((c) => c.shopId === account.shopId).map(communityJson) };
  });

  // {userId} -> {communities}: the person's communities, in the order they were saved.
  router.post('/user/communities', (ctx) => {
    const worker = personOf(ctx);
    return { communities: (worker.communityIds || []).map((id) => communityJson(ctx.station.communityById.get(id))) };
  });

  // {userId, communities: "id,id" or ""}: the person's communities become these, in this order.
  router.post('/user/update_communities', (ctx) => {
    const worker = personOf(ctx);
    const { station, account, params } = ctx;
    if (params.communities === undefined) throw new ApiError(Codes.badField, '缺少参数: communities');
    const ids = idList(params, 'communities');
    for (const id of ids) {
      const community = station.communityById.get(id);
      if (!community || community.shopId !== account.shopId) throw new ApiError(Codes.badField, `社区不存在: ${id}`);
    }
    worker.communityIds = ids;
    return {};
  });

  // -> {communityGroupList}: the groups of the caller's shop.
  router.post('/shop/community_groups', ({ station, account }) => ({
    communityGroupList: station.communityGroups
      .filter((g) => g.shopId === account.shopId)
      .map((g) => groupJson(station, g)),
  }));

  // -> {communityGroupButlers}: the shop's butlers who are not resting.
  router.post('/shop/community_available_butlers', ({ station, account }) => ({
    communityGroupButlers: shopButlers(station, account.shopId)
      .filter((b) => b.workingState !== kResting)
      .map(butlerJson),
  }));

  // {groupId, butlerIds: "id,id" or ""}: the group's butlers become these, in this order.
  router.post('/shop/update_community_group_butlers', ({ station, account, params }) => {
    const groupId = intField(params, 'groupId');
    const group = station.communityGroupById.get(groupId);
    if (!group || group.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `社区分组不存在: ${groupId}`);
    if (params.butlerIds === undefined) throw new ApiError(Codes.badField, '缺少参数: butlerIds');
    const ids = idList(params, 'butlerIds');
    for (const id of ids) {
      const entry = station.workerById.get(id);
      if (!entry || entry.kind !== 'butlers' || entry.worker.shopId !== account.shopId) {
        throw new ApiError(Codes.badField, `管家不存在: ${id}`);
      }
    }
    group.butlerIds = ids;
    return {};
  });
}

module.exports = { register };
