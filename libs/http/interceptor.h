#pragma once

#include "http/error.h"
#include "http/request.h"
#include "http/response.h"

#include <QPointer>

#include <memory>

namespace http {

class Call;

/// Base of the three handlers an interceptor gets: each handler acts once, later calls do nothing.
class Handler
{
public:
    /// An object alive exactly as long as the call is running: use it as the context of timers
    /// and nested requests so that they end with the call.
    [[nodiscard]] QObject *guard() const;

protected:
    Handler(Call *call, int index, int generation);
    [[nodiscard]] Call *take() const; ///< the call if this handler may still act, else nullptr

    QPointer<Call> m_call;
    int m_index;
    int m_generation;
    std::shared_ptr<bool> m_used;
};

/// Given to Interceptor::onRequest.
class RequestHandler : public Handler
{
public:
    RequestHandler(Call *call, int index, int generation)
        : Handler(call, index, generation)
    {
    }
    void next(Request request) const;      ///< on to the next interceptor, then the network
    void resolve(Response response) const; ///< finish with this reply; nothing is sent
    void reject(Error error) const;        ///< fail: the error interceptors run
};

/// Given to Interceptor::onResponse (only replies with a status 200-299 get here).
class ResponseHandler : public Handler
{
public:
    ResponseHandler(Call *call, int index, int generation)
        : Handler(call, index, generation)
    {
    }
    void next(Response response) const;    ///< on to the next interceptor, then the caller
    void resolve(Response response) const; ///< straight to the caller
    void reject(Error error) const;        ///< fail: the error interceptors run
};

/// Given to Interceptor::onError.
class ErrorHandler : public Handler
{
public:
    ErrorHandler(Call *call, int index, int generation)
        : Handler(call, index, generation)
    {
    }
    void next(Error error) const;          ///< on to the next interceptor, then the caller
    void resolve(Response response) const; ///< recover: the caller receives this reply
    void reject(Error error) const;        ///< straight to the caller
};

/// One link of a client's chain; the defaults pass everything on unchanged.
class Interceptor
{
public:
    virtual ~Interceptor();
    virtual void onRequest(Request request, const RequestHandler &handler);
    virtual void onResponse(Response response, const ResponseHandler &handler);
    virtual void onError(Error error, const ErrorHandler &handler);
};

} // namespace http
