// Camera setups and pose snapshots.
#include "render/camera_transform.hpp"

#include "engine/scene/world.hpp"

namespace endfall {

// Moves poses between scene objects through a transform_store, so that a screen's setup can live
// apart from the shared camera. The constructor copies the camera owner's pose to a new proxy;
// apply() goes the other way, proxy to store to camera, then sets the projection values and
// rectangle. The proxy and the camera are held by handles that can turn null, so apply() tests
// both.
void transform_store::copy_from(const engine::scene::object& origin)
{
    m_local_position = origin.local_position();
    m_position = origin.position();
    m_local_rotation = origin.local_rotation();
    m_rotation = origin.rotation();
    m_local_scale = origin.local_scale();
}

void transform_store::copy_to(engine::scene::object& destination) const
{
    destination.set_local_position(m_local_position);
    destination.set_position(m_position);
    destination.set_local_rotation(m_local_rotation);
    destination.set_rotation(m_rotation);
    destination.set_local_scale(m_local_scale);
}

camera_transform::camera_transform(engine::gfx::camera_component& camera)
    : m_camera(camera),
      m_transform(camera.owner_world().create("empty")),
      m_orthographic_size(camera.m_orthographic_size),
      m_orthographic(camera.m_orthographic),
      m_rect(camera.m_rect)
{
    m_transform_store.copy_from(camera.owner());
    m_transform_store.copy_to(*m_transform);
}

camera_transform::~camera_transform()
{
    if (engine::scene::object* proxy = m_transform.get()) proxy->destroy();
}

void camera_transform::apply()
{
    engine::scene::object* proxy = m_transform.get();
    engine::gfx::camera_component* camera = m_camera.get();
    if (!camera) return;
    // With the proxy gone the camera keeps its present pose but still gets the projection values
    // below.
    if (proxy) {
        m_transform_store.copy_from(*proxy);
        m_transform_store.copy_to(camera->owner());
    }
    camera->m_orthographic_size = m_orthographic_size;
    camera->m_orthographic = m_orthographic;
    camera->m_rect = m_rect;
}

} // namespace endfall
