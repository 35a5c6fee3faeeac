'use strict';
// The vehicles' cameras: the RTC room of a vehicle, its speed for the camera page, and starting
// a camera (it joins the room). The rooms themselves are in src/rtc_rooms.js.

const { ApiError, Codes } = require('../src/envelope');
const { vehicleOf } = require('./veh_manager');
const { kTripSpeed } = require('../src/vehicles/life');

/**
 * The speed of a vehicle in km/h: as remote control drives it, else the trip speed while it
 * drives a leg of its started trip on the vehicles' clock (0 standing at a stop, with the clock
 * paused, or without a trip).
 */
function speedKmh(sim, vehicle) {
  const driven = Number(vehicle.speed ?? 0);
  if (driven !== 0) return driven;
  const life = sim.vehicles.life;
  const plan = vehicle.plan;
  if (life.paused || !plan || !plan.planStart || !Number.isInteger(plan.leg) || plan.leg >= plan.stops.length) return 0;
  if (plan.stops[plan.leg].isArrived) return 0;
  return Math.round(kTripSpeed * life.speed * 3.6 * 10) / 10;
}

function register(router) {
  // vehicleId -> data {appId, roomName, token, cameraList: [{type, name, flip}]}.
  router.get('/veh_manager/get_camera_rtc_info', ({ sim, station, params, account }) => {
    const vehicle = vehicleOf(station, params, account.shopId ?? null);
    const room = sim.rtcRooms.room(vehicle.id);
    return {
      appId: sim.rtcRooms.appId,
      roomName: room.name,
      token: room.token,
      cameraList: room.cameras.map((c) => ({ type: c.type, name: c.name, flip: Boolean(c.flip) })),
    };
  });

  // vehicleId -> data {speed} in km/h, as the simulated vehicle drives.
  router.get('/veh_manager/get_vehicle_info_camera', ({ sim, station, params, account }) => {
    const vehicle = vehicleOf(station, params, account.shopId ?? null);
    return { speed: speedKmh(sim, vehicle) };
  });

  // vehicleId, type -> data {}; the camera of that type joins the vehicle's room.
  router.post('/veh_manager/open_camera_rtc', ({ sim, station, params, account }) => {
    const vehicle = vehicleOf(station, params, account.shopId ?? null);
    const room = sim.rtcRooms.room(vehicle.id);
    const type = String(params.type ?? '');
    if (room.userIdOf(type) === null) throw new ApiError(Codes.badField, `没有摄像头 ${type}`);
    room.join(type);
    return {};
  });
}

const kControlCommands = {
  'rtc-room': {
    positional: ['vehicleId'],
    help: 'a vehicle\'s camera room (members, viewers, viewer calls); join=<extra info> (a camera type: that camera), '
      + 'leave=<type or user id>, message=<extra info> (302 from the first member), kick=true (103 to every viewer)',
    run: (sim, args) => {
      const vehicle = vehicleOf(sim.station, args);
      const room = sim.rtcRooms.room(vehicle.id);
      if (args.join !== undefined) room.join(String(args.join));
      if (args.leave !== undefined) {
        const userId = room.userIdOf(String(args.leave)) ?? Number(args.leave);
        if (!room.leave(userId)) throw new ApiError(Codes.badField, `房间里没有 ${args.leave}`);
      }
      if (args.message !== undefined) {
        const from = room.members.keys().next().value ?? vehicle.id * 100;
        room.broadcast(302, { data: from, extra_info: String(args.message) });
      }
      if (args.kick === true || args.kick === 'true') {
        room.broadcast(103, { data: vehicle.id * 100 });
        for (const viewer of Array.from(room.viewers)) viewer.leaveRoom();
      }
      return room.snapshot();
    },
  },
};

module.exports = { register, kControlCommands };
