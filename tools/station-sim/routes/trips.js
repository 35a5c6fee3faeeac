'use strict';
// The vehicle manager's trip history: the records with their filters, the vehicles to filter by,
// and the statistics charts' counts.

const { TripHistory } = require('../src/trips');

/** The trip history of the station, generated on first use (a reset loads a new station). */
function tripsOf(station) {
  if (!station.tripHistory) station.tripHistory = new TripHistory(station, station.tripsConfig || null);
  return station.tripHistory;
}

function register(router) {
  // GET {vehicleId (a bare key: any), startDate, endDate, pageNo, pageSize, status} ->
  // {records, total, totalDistance, isLast}: the shop's trips created in those days, newest first.
  router.get('/veh_manager/get_history_records', ({ station, account, params }) => (
    tripsOf(station).page(account.shopId, params)));

  // GET -> {vehicles: [{id, name}]}: the shop's vehicles that have trips.
  router.get('/veh_manager/get_history_vehicles', ({ station, account }) => ({
    vehicles: station.vehicles.filter((v) => v.shopId === account.shopId).map((v) => ({ id: v.id, name: v.name })),
  }));

  // GET {id} -> {vehicle, planInfo, points}: one trip with its plan (starting point and stops with
  // their legs, times, departures and receivers).
  router.get('/veh_manager/get_history_record_info', ({ station, account, params }) => (
    tripsOf(station).detail(account.shopId, params)));

  // GET {id, seq} -> {points: [[{lat, lng}]]}: the recorded track of leg seq (0 from the start),
  // in pieces split where the vehicle paused.
  router.get('/veh_manager/get_history_record_routing', ({ station, account, params }) => (
    tripsOf(station).route(account.shopId, params)));

  // GET {startDate, endDate, type} -> {vehicleList} (departNum) or {stationList} (arriveNum,
  // stayTime in minutes).
  router.get('/veh_manager/count_data', ({ station, account, params }) => (
    tripsOf(station).counts(account.shopId, params)));
}

module.exports = { register, tripsOf };
