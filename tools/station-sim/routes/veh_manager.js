'use strict';
// The vehicle manager's shop vehicles and vehicle tools: tyre pressures and the cargo-box password. Also the
// control commands that change them from outside (tests, the end-to-end run).

const fs = require('fs');
const path = require('path');
const { ApiError, Codes, intField } = require('../src/envelope');

const kTyreFixture = path.join(__dirname, '..', 'fixtures', 'tyres.json');
const kTyreKeys = ['standardVal', 'normalMax', 'normalMin', 'alertThreshold', 'tplf', 'tplb', 'tprf', 'tprb'];
const kPwdPattern = /^\d{4,6}$/;

let tyreFixture = null;
function fixtureTyres(vehicleId) {
  if (!tyreFixture) tyreFixture = JSON.parse(fs.readFileSync(kTyreFixture, 'utf8')).vehicles || {};
  return { ...(tyreFixture[String(vehicleId)] || {}) };
}

/** The vehicle of `vehicleId` in `shopId` (any shop when shopId is undefined); badField otherwise. */
function vehicleOf(station, params, shopId) {
  const vehicleId = intField(params, 'vehicleId');
  const vehicle = station.vehicleById.get(vehicleId);
  if (!vehicle || (shopId !== undefined && vehicle.shopId !== shopId)) {
    throw new ApiError(Codes.badField, `没有车辆 ${vehicleId}`);
  }
  return vehicle;
}

/** The vehicle's current readings; seeded from the fixture on first use (again after a reset). */
function tyresOf(vehicle) {
  if (!vehicle.tyres) vehicle.tyres = fixtureTyres(vehicle.id);
  return vehicle.tyres;
}

function register(router) {
  // A link from another app that opens a Bluetooth control page: vehicleId, rtnScheme (optional)
  // -> {status: 0, name, vehicleId, bleName, rtnScheme}; status 1 for an unknown vehicle.
  router.get('/oper_app/operate_info', ({ station, params }) => {
    const vehicle = station.vehicleById.get(intField(params, 'vehicleId'));
    if (!vehicle) return { status: 1 };
    return {
      status: 0,
      name: vehicle.name ?? '',
      vehicleId: vehicle.id,
      bleName: vehicle.bleName ?? '',
      rtnScheme: params.rtnScheme ?? '',
    };
  });
  // nothing -> data {vehicles}: every vehicle of the user's shop, in fixture order, in the shape
  // the station master's lists send (the same records, so a change shows on every page).
  router.get('/veh_manager/get_vehicles', ({ station, account }) => ({
    vehicles: station.vehicles.filter((v) => v.shopId === account.shopId).map((v) => station.vehicleJson(v)),
  }));

  // vehicleId -> data {standardVal, normalMax, normalMin, alertThreshold, tplf, tplb, tprf, tprb};
  // a value without a reading is left out. 4001 for a vehicle that is not in the user's shop.
  router.get('/veh_manager/get_tire_pressure_info', ({ station, params, account }) => {
    const vehicle = vehicleOf(station, params, account.shopId ?? null);
    return { ...tyresOf(vehicle) };
  });

  // vehicleId, pwd (4-6 digits) -> data {}; the vehicle's "pwd" becomes pwd. 4001 otherwise.
  router.post('/veh_manager/save_vehicle_pwd', ({ sim, station, params, account }) => {
    const vehicle = vehicleOf(station, params, account.shopId ?? null);
    const pwd = String(params.pwd ?? '');
    if (!kPwdPattern.test(pwd)) throw new ApiError(Codes.badField, '密码为4-6位数字');
    vehicle.pwd = pwd;
    sim.log(`cargo-box password changed: vehicle ${vehicle.id}`); // the password itself is not logged
    return {};
  });
}

/** Control commands of these tools, merged into the simulator's command table. */
const kControlCommands = {
  tyres: {
    positional: ['vehicleId'],
    help: 'a vehicle\'s tyre readings; with values=<JSON object> (or tplf=, tplb=, ...; "null" removes one) changes them first',
    run: (sim, args) => {
      const vehicle = vehicleOf(sim.station, args);
      const tyres = tyresOf(vehicle);
      let changes = args.values;
      if (typeof changes === 'string') {
        try {
          changes = JSON.parse(changes);
        } catch (err) {
          throw new ApiError(Codes.badField, `values: ${err.message}`);
        }
      }
      changes = { ...(changes && typeof changes === 'object' ? changes : {}) };
      for (const key of kTyreKeys) if (args[key] !== undefined) changes[key] = args[key] === 'null' ? null : args[key];
      for (const [key, value] of Object.entries(changes)) {
        if (!kTyreKeys.includes(key)) throw new ApiError(Codes.badField, `未知的胎压字段: ${key}`);
        if (value === null) delete tyres[key];
        else tyres[key] = intField({ [key]: value }, key);
      }
      return { vehicleId: vehicle.id, ...tyres };
    },
  },
  'vehicle-info': {
    positional: ['vehicleId'],
    help: 'a vehicle as the vehicle lists send it (its cargo-box password included)',
    run: (sim, args) => sim.station.vehicleJson(vehicleOf(sim.station, args)),
  },
};

module.exports = { register, kControlCommands, vehicleOf };
