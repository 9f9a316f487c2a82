#pragma once

namespace Source::Scripts::Infrastructure {

// Marker of everything the service container holds.
class IService {
public:
    virtual ~IService() = default;
};

// A service that the container steps once per frame.
class IRunnableService : public virtual IService {
public:
    virtual void Run() = 0;
};

// A service that releases what it holds when the container removes it.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Source::Scripts::Infrastructure
