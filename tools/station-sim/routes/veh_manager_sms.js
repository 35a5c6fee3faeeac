'use strict';
// The vehicle manager's arrival notifications: who is told (phone, name, SMS or call) about a
// vehicle arriving at which of the shop's stations, and the notifications sent in the last 7
// days. One store of settings per shop lives on the station (smsSettingsOf), so every path that
// lists a stop's receivers reads the same settings; a reset of the station starts it over.

const { ApiError, Codes, intField, optionalIntField } = require('../src/envelope');

const kPhonePattern = /^1[3-9]\d{9}$/;
const kMaxNameLength = 4;
const kHistoryDays = 7;
const kHistoryCount = 45;
const kDaySeconds = 24 * 3600;
// Every status the app knows, and 3, which it does not.
const kStatusCycle = [0, 1, 2, 10, 11, 12, 13, 3];
const kSeedSettings = {
  101: [
    { phone: '13912345678', name: '王经理', notifyType: 0, stationIds: [501, 502] },
    { phone: '13787654321', name: '李主管', notifyType: 1, stationIds: [503] },
    { phone: '15000000003', name: '赵', notifyType: 0, stationIds: [] },
  ],
  102: [],
};

const nowSeconds = () => Math.floor(Date.now() / 1000);

/** The shop's list of settings (seeded on first use), newest id last. */
function smsSettingsOf(station, shopId) {
  if (!station.smsSettings) {
    station.smsSettings = new Map();
    station.smsNextId = 1;
    const created = nowSeconds() - 3 * kDaySeconds;
    for (const [shop, seeds] of Object.entries(kSeedSettings)) {
      station.smsSettings.set(Number(shop), seeds.map((s) => ({
        id: station.smsNextId++, ...s, stationIds: [...s.stationIds], createTime: created, updateTime: created,
      })));
    }
  }
  if (!station.smsSettings.has(shopId)) station.smsSettings.set(shopId, []);
  return station.smsSettings.get(shopId);
}

function stationJson(s) {
  return { id: s.id, name: s.name, latitude: s.lat, longitude: s.lon };
}

function settingJson(station, setting) {
  return {
    id: setting.id,
    phone: setting.phone,
    name: setting.name,
    createTime: setting.createTime,
    updateTime: setting.updateTime,
    notifyType: setting.notifyType,
    stations: setting.stationIds.map((id) => station.stationById.get(id)).filter(Boolean).map(stationJson),
  };
}

/** The notifications of the last 7 days of a shop: seeded with 45 records, newest first. */
function historyOf(station, shopId) {
  if (!station.smsHistory) station.smsHistory = new Map();
  if (!station.smsHistory.has(shopId)) {
    const records = [];
    const now = nowSeconds();
    const stops = station.stations.filter((s) => s.shopId === shopId);
    for (let i = 0; i < kHistoryCount; i++) {
      const status = kStatusCycle[i % kStatusCycle.length];
      const stop = stops.length ? stops[i % stops.length].name : '站点';
      const record = {
        id: 900000 + shopId * 100 + i,
        phone: i % 2 ? '13787654321' : '13912345678',
        msg: status >= 10 ? `korrant提醒您，车辆【无人车0${1 + (i % 3)}】已到达【${stop}】，请及时关注`
          : `车辆【无人车0${1 + (i % 3)}】已到达【${stop}】，请及时关注`,
        notifyStatus: status,
        createTime: now - Math.floor((i + 1) * (kHistoryDays * kDaySeconds - 3600) / kHistoryCount),
      };
      if (i === 17) delete record.createTime; // one record the server sends without a time
      records.push(record);
    }
    station.smsHistory.set(shopId, records);
  }
  return station.smsHistory.get(shopId);
}

/**
 * A vehicle of the shop arrived at `stationId`: every setting covering that station gets a new
 * notification (SMS sent, or call answered), newest first in the history. Returns the new records.
 */
function recordArrival(station, vehicle, stationId) {
  const stop = station.stationById.get(stationId);
  if (!stop) throw new ApiError(Codes.badField, `没有站点 ${stationId}`);
  const added = [];
  const history = historyOf(station, vehicle.shopId);
  for (const setting of smsSettingsOf(station, vehicle.shopId)) {
    if (!setting.stationIds.includes(stationId)) continue;
    const call = setting.notifyType === 1;
    const record = {
      id: 990000 + history.length + added.length,
      phone: setting.phone,
      msg: call ? `korrant提醒您，车辆【${vehicle.name}】已到达【${stop.name}】，请及时关注`
        : `车辆【${vehicle.name}】已到达【${stop.name}】，请及时关注`,
      notifyStatus: call ? 11 : 1,
      createTime: nowSeconds(),
    };
    added.push(record);
  }
  history.unshift(...added.reverse());
  return added.reverse();
}

/** Reads and checks a setting's fields from a JSON body; refuses with a message otherwise. */
function settingFields(station, shopId, body) {
  const phone = typeof body.phone === 'string' ? body.phone.trim() : '';
  if (!kPhonePattern.test(phone)) throw new ApiError(Codes.badField, '请输入正确的手机号');
  const name = typeof body.name === 'string' ? body.name.trim() : '';
  if (!name || Array.from(name).length > kMaxNameLength) throw new ApiError(Codes.badField, '姓名为1-4个字符');
  const notifyType = optionalIntField(body, 'notifyType', 0);
  if (notifyType !== 0 && notifyType !== 1) throw new ApiError(Codes.badField, 'notifyType 只能是 0 或 1');
  const text = body.stationIds === undefined || body.stationIds === null ? '' : String(body.stationIds);
  const stationIds = [];
  for (const part of text.split(',')) {
    if (part.trim() === '') continue;
    if (!/^\d+$/.test(part.trim())) throw new ApiError(Codes.badField, `站点编号不正确: ${part}`);
    const id = Number(part.trim());
    const stop = station.stationById.get(id);
    if (!stop || stop.shopId !== shopId) throw new ApiError(Codes.badField, `没有站点 ${id}`);
    if (!stationIds.includes(id)) stationIds.push(id);
  }
  return { phone, name, notifyType, stationIds };
}

function register(router) {
  // No fields -> data {settings: [{id, phone, name, createTime, updateTime, notifyType, stations}]}.
  router.get('/veh_manager_sms/get_settings', ({ station, account }) => ({
    settings: smsSettingsOf(station, account.shopId).map((s) => settingJson(station, s)),
  }));

  // No fields -> data {stations: [{id, name, latitude, longitude}]}: the shop's stations.
  router.get('/veh_manager_sms/get_stations', ({ station, account }) => ({
    stations: station.stations.filter((s) => s.shopId === account.shopId).map(stationJson),
  }));

  // JSON {id: null, phone, name, notifyType, stationIds: "1,2"} -> data {id}.
  router.post('/veh_manager_sms/create', ({ sim, station, account, params }) => {
    const fields = settingFields(station, account.shopId, params);
    const settings = smsSettingsOf(station, account.shopId);
    const now = nowSeconds();
    const setting = { id: station.smsNextId++, ...fields, createTime: now, updateTime: now };
    settings.push(setting);
    sim.log(`sms setting ${setting.id} created for shop ${account.shopId}`);
    return { id: setting.id };
  });

  // JSON {id, phone, name, notifyType, stationIds} -> data {}; 4004 for an id the shop has not.
  router.post('/veh_manager_sms/update', ({ sim, station, account, params }) => {
    const id = intField(params, 'id');
    const setting = smsSettingsOf(station, account.shopId).find((s) => s.id === id);
    if (!setting) throw new ApiError(Codes.noSuchOrder, `没有通知设置 ${id}`);
    Object.assign(setting, settingFields(station, account.shopId, params), { updateTime: nowSeconds() });
    sim.log(`sms setting ${id} updated`);
    return {};
  });

  // JSON {id} -> data {}; 4004 for an id the shop has not.
  router.post('/veh_manager_sms/del', ({ sim, station, account, params }) => {
    const id = intField(params, 'id');
    const settings = smsSettingsOf(station, account.shopId);
    const index = settings.findIndex((s) => s.id === id);
    if (index < 0) throw new ApiError(Codes.noSuchOrder, `没有通知设置 ${id}`);
    settings.splice(index, 1);
    sim.log(`sms setting ${id} deleted`);
    return {};
  });

  // {pageNo (from 0), pageSize} -> data {records: [{id, phone, msg, notifyStatus, createTime}]}:
  // the shop's notifications of the last 7 days, newest first.
  router.get('/veh_manager_sms/get_records', ({ station, account, params }) => {
    const pageNo = optionalIntField(params, 'pageNo', 0);
    const pageSize = optionalIntField(params, 'pageSize', 20);
    if (pageNo < 0 || pageSize < 1 || pageSize > 100) throw new ApiError(Codes.badField, '分页参数不正确');
    const records = historyOf(station, account.shopId);
    return { records: records.slice(pageNo * pageSize, (pageNo + 1) * pageSize) };
  });
}

/** Control commands of the notifications, merged into the simulator's command table. */
const kSmsCommands = {
  'vehicle-arrive': {
    positional: ['vehicleId', 'stationId'],
    help: 'a vehicle arrives at a station: the settings covering it get a new notification each',
    run: (sim, args) => {
      const vehicle = sim.station.vehicleById.get(intField(args, 'vehicleId'));
      if (!vehicle) throw new ApiError(Codes.badField, `没有车辆 ${args.vehicleId}`);
      return { records: recordArrival(sim.station, vehicle, intField(args, 'stationId')) };
    },
  },
  'sms-settings': {
    positional: ['shopId'],
    help: 'the arrival-notification settings of a shop (default 101)',
    run: (sim, args) => {
      const shopId = optionalIntField(args, 'shopId', 101);
      return smsSettingsOf(sim.station, shopId).map((s) => settingJson(sim.station, s));
    },
  },
};

module.exports = { register, kSmsCommands, smsSettingsOf, recordArrival, historyOf, kPhonePattern };
