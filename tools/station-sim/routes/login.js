'use strict';
// The login group: SMS code, login and review status. None of them needs a session.

const crypto = require('crypto');
const { ApiError, Codes, requireFields } = require('../src/envelope');
const { kPhonePattern } = require('../src/station');

function mobileOf(params) {
  requireFields(params, ['mobile']);
  const mobile = String(params.mobile).trim();
  if (!kPhonePattern.test(mobile)) throw new ApiError(Codes.badField, '手机号格式不正确');
  return mobile;
}

function masked(mobile) {
  return `${mobile.slice(0, 3)}****${mobile.slice(-4)}`;
}

function register(router) {
  // Form {mobile} -> data {bizId}. No SMS goes out: every number's code is the fixture's fixed
  // code. The bizId names this request; the login must send it back.
  router.post('/login/get_verify_code_with_phone', ({ sim, station, params }) => {
    const mobile = mobileOf(params);
    const bizId = crypto.randomBytes(12).toString('hex');
    station.verifications.set(mobile, { bizId, issuedAt: Date.now() });
    sim.log(`sms code requested for ${masked(mobile)} (the fixed code printed at start)`);
    return { bizId };
  }, { auth: false });

  // Form {mobile, bizId, code} -> data {userInfo}. A number without an account is registered
  // here and, like every account still waiting for review, refused with 1003.
  router.post('/login/login_with_verify_code', ({ sim, station, sessions, params }) => {
    const mobile = mobileOf(params);
    requireFields(params, ['bizId', 'code']);
    const verification = station.verifications.get(mobile);
    if (!verification || verification.bizId !== String(params.bizId)) {
      throw new ApiError(Codes.badSmsCode, '验证码已失效,请重新获取');
    }
    if (String(params.code) !== station.smsCode) throw new ApiError(Codes.badSmsCode, '验证码错误');
    station.verifications.delete(mobile);
    let account = station.accountByMobile.get(mobile);
    if (!account) {
      account = station.registerAccount(mobile);
      sim.log(`registered ${masked(mobile)} as account ${account.id}, waiting for review`);
    }
    if (account.reviewState === 'pending') {
      throw new ApiError(Codes.inReview, '账号正在审核中,请耐心等待');
    }
    const session = sessions.create(account.id);
    sim.log(`login: account ${account.id} (${masked(mobile)}), session #${session.id}`);
    return { userInfo: station.userInfo(account, session.token) };
  }, { auth: false });

  // No fields -> data {isInReview, userType, shopName}. With a session it answers for its
  // account: userType and shopName are sent once the review is over, null before. Without the
  // headers the caller cannot be known and is told the review goes on; headers that name no
  // live session get 1001 like on any other path.
  router.post('/login/get_review_status', ({ station, sessions, headers }) => {
    const unknown = { isInReview: true, userType: null, shopName: null };
    if (headers.uid === undefined && headers.token === undefined) return unknown;
    const session = sessions.check(headers.uid, headers.token);
    const account = session && station.accountById.get(session.uid);
    if (!account) throw new ApiError(Codes.loginExpired, '登录已失效,请重新登录');
    if (account.reviewState !== 'approved') return unknown;
    return {
      isInReview: false,
      userType: account.userType ?? null,
      shopName: station.shopName(account.shopId),
    };
  }, { auth: false });
}

module.exports = { register };
