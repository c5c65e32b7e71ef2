// The link between a CPU-side resource (texture, mesh, shader, render target) and the object a
// renderer made for it. Resources keep their data in memory and are uploaded on first use, so they
// can be made before any renderer exists (headless, tests) and survive a renderer being replaced.
#pragma once
#include <cstdint>

namespace engine::gfx {

enum class resource_kind : std::uint8_t { texture, mesh, shader, render_target };

class gpu_resource {
public:
    explicit gpu_resource(resource_kind kind) : m_kind(kind) {}
    // A copy is a new resource: it gets its own backend object when first used.
    gpu_resource(const gpu_resource& other) : m_kind(other.m_kind), m_version(other.m_version) {}
    gpu_resource& operator=(const gpu_resource& other);
    virtual ~gpu_resource();

    resource_kind kind() const { return m_kind; }
    // Grows whenever the data change; a backend re-uploads when its copy is older.
    std::uint64_t version() const { return m_version; }

    // Backend bookkeeping: which renderer generation made `m_gpu_id`, and the version it holds.
    std::uint32_t m_gpu_generation = 0;
    std::uint32_t m_gpu_id = 0;
    std::uint64_t m_gpu_version = 0;

protected:
    void touch() { ++m_version; }

private:
    void release_gpu();

    resource_kind m_kind;
    std::uint64_t m_version = 1;
};

} // namespace engine::gfx
