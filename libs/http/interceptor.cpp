/*
 * Lets interceptors steer a Call through handler objects. Each handler method first claims the
 * step through take() and then either moves the call along its chain or finishes it; a refused
 * claim makes the method do nothing. The default interceptor hooks pass their value straight on,
 * so a subclass overrides only the stages it cares about.
 */
#include "http/interceptor.h"

#include "http/call.h"

namespace http {

Handler::Handler(Call *call, int index, int generation)
    : m_call(call)
    , m_index(index)
    , m_generation(generation)
    , m_used(std::make_shared<bool>(false))
{
}

QObject *Handler::guard() const
{
    return m_call.data();
}

Call *Handler::take() const
{
    // The call pointer is tested before it is used, and acceptsStep lets the call refuse a handler
    // of another generation. The flag is set only after all checks pass.
    if (*m_used || !m_call || !m_call->acceptsStep(m_generation))
        return nullptr;
    *m_used = true;
    return m_call.data();
}

void RequestHandler::next(Request request) const
{
    if (Call *call = take())
        call->runRequest(m_index + 1, std::move(request));
}

void RequestHandler::resolve(Response response) const
{
    // Finishes the call directly, without passing the response to runResponse.
    if (Call *call = take())
        call->finish(Result(std::move(response)));
}

void RequestHandler::reject(Error error) const
{
    // The error chain starts at index 0 whatever this interceptor's own index is, so interceptors
    // earlier in the list come into it too.
    if (Call *call = take())
        call->runError(0, std::move(error));
}

void ResponseHandler::next(Response response) const
{
    if (Call *call = take())
        call->runResponse(m_index + 1, std::move(response));
}

void ResponseHandler::resolve(Response response) const
{
    if (Call *call = take())
        call->finish(Result(std::move(response)));
}

void ResponseHandler::reject(Error error) const
{
    if (Call *call = take())
        call->runError(0, std::move(error));
}

void ErrorHandler::next(Error error) const
{
    if (Call *call = take())
        call->runError(m_index + 1, std::move(error));
}

void ErrorHandler::resolve(Response response) const
{
    if (Call *call = take())
        call->finish(Result(std::move(response)));
}

void ErrorHandler::reject(Error error) const
{
    // Ends the call with this error instead of restarting the chain at 0 as the other two reject
    // methods do; use next() to let later interceptors see it.
    if (Call *call = take())
        call->finish(Result(std::move(error)));
}

Interceptor::~Interceptor() = default;

// An override has to use its handler, at once or later, for the chain to move on.
void Interceptor::onRequest(Request request, const RequestHandler &handler)
{
    handler.next(std::move(request));
}

void Interceptor::onResponse(Response response, const ResponseHandler &handler)
{
    handler.next(std::move(response));
}

void Interceptor::onError(Error error, const ErrorHandler &handler)
{
    handler.next(std::move(error));
}

} // namespace http
