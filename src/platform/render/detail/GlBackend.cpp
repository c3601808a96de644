// The OpenGL 3.3 core backend. Everything is drawn into an offscreen framebuffer of the
// screen's size, which Present copies to the window: screenshots and tests read the same
// pixels whether or not the window is visible, and a resize never loses a frame.
//
// Meshes and textures are uploaded on first use and kept while they are drawn; a mesh or
// texture not drawn for kEvictFrames frames (or destroyed in the texture store) is freed.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/detail/FrameData.h"

namespace cantoss::render::detail {

namespace {

// Age is counted in Draw calls, not in time: something last used in frame 10 still stands at frame
// 610 and is freed at the end of frame 611. At 60 frames a second that is about ten seconds.
constexpr int64_t kEvictFrames = 600;

// Normals are made unit length again after uNormalMat. A zero normal, which is what a mesh without
// normals supplies, becomes straight up, since dividing by its length would give NaN. uExtrude
// moves the vertex along the unit normal after the model transform, so it is measured in world
// units whatever the object's scale.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform float uExtrude;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 n = uNormalMat * aNormal;
  float len = length(n);
  n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
  vec4 world = uModel * vec4(aPos, 1.0);
  world.xyz += n * uExtrude;
  vNormal = n;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// uLightDir is negated because it holds the way the light travels: light going (0, -1, 0) onto a
// normal of (0, 1, 0) gives a diffuse of 1, and with ambient 0.2 and light 0.8 the base colour
// comes out unchanged. Light scales rgb and leaves alpha for blending.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  // Mesh coordinates have v up; textures are stored top row first.
  vec4 base = uColor * vColor * texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    base.rgb *= uAmbient + uLightColor * diffuse;
  }
  fragColor = base;
}
)";

// Screen-space 2D (uViewProj: pixels to clip space) and world quads (uViewProj: the camera's)
// share one program.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Samples v as given, unlike the mesh shader: 0 is the first stored row, the top of the picture.
// Geometry moved from one program to the other would show its texture upside down.
const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Nine packed floats, 36 bytes, copied to the GPU as they lie. Init describes the layout by
// offsets of 0, 3 and 5 floats, so a field added or moved here must be matched there.
struct QuadVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// Returns 0 on failure, a name GL gives to no shader, with the driver's log in error, cut to 1023
// characters. On success error is left alone.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (v == 0) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (f == 0) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it together with the program, so
  // the program is the one name left to look after.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The upper 3x3 of the inverse transpose: normals of non-uniformly scaled objects stay
// perpendicular to their surfaces.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  // A model stretched by (2, 1, 1) gives a diagonal of (0.5, 1, 1), which tilts normals the
  // opposite way to the surface. The loops write column after column, the order glUniformMatrix3fv
  // reads when told not to transpose.
  const Matrix4x4 it = model.inverse().transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = it(r, c);
}

// Owns the GL objects behind the picture and needs their context current from Init to destruction.
// Draw renders the cameras, then the canvas on top, then ages the caches; Present and ReadPixels
// only read the finished picture, so both can follow one Draw in either order. The drawing passes
// set blending, depth and culling themselves instead of relying on what the previous pass left.
class GlBackend final : public RenderBackend {
 public:
  // Must succeed before anything is drawn. When it stops halfway the destructor still works,
  // because the members start at 0 and GL ignores deletes of name 0.
  bool Init(std::string& error) {
    _meshProgram = Link(kMeshVertex, kMeshFragment, error);
    if (_meshProgram == 0) return false;
    _quadProgram = Link(kQuadVertex, kQuadFragment, error);
    if (_quadProgram == 0) return false;
    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // Filled by position, in the order of MeshUniforms' fields. They are all GLint, so two swapped
    // entries would compile and send values to the wrong uniform.
    _mu = {loc(_meshProgram, "uModel"), loc(_meshProgram, "uViewProj"), loc(_meshProgram, "uNormalMat"),
           loc(_meshProgram, "uExtrude"), loc(_meshProgram, "uColor"), loc(_meshProgram, "uTex"),
           loc(_meshProgram, "uLit"), loc(_meshProgram, "uLightDir"), loc(_meshProgram, "uLightColor"),
           loc(_meshProgram, "uAmbient")};
    _qViewProj = loc(_quadProgram, "uViewProj");
    _qTex = loc(_quadProgram, "uTex");

    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    // The vertex array remembers the buffer and the offsets set below, so later draws bind it and
    // just refill the buffer.
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // One white pixel is bound where a surface has no texture: multiplying by 1 leaves the colour
    // as it is, and the shaders need no untextured branch.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Empties the error flags left by setup, so that ReadPixels does not take them for its own
    // failure.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
  }

  ~GlBackend() override {
    for (auto& [id, m] : _meshes) FreeMesh(m);
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.name);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_quadVbo);
    glDeleteVertexArrays(1, &_quadVao);
    glDeleteProgram(_meshProgram);
    glDeleteProgram(_quadProgram);
    FreeTarget();
  }

  void Draw(const FrameData& frame) override {
    // Raised before anything is drawn: Upload and Texture stamp what they hand out with this
    // number, and Evict measures age against it.
    ++_frame;
    EnsureTarget(frame.screenWidth, frame.screenHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _width, _height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask; with writing off, the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    // A first camera that clears the whole picture (the game's always does) would clear it
    // again straight after: one clear, the camera's.
    if (frame.cameras.empty() || !ClearsWholeTarget(frame.cameras.front())) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glFrontFace(GL_CW);  // our meshes' fronts run clockwise (see Mesh.h)

    // In list order, so a later camera draws over an earlier one where their rectangles overlap.
    for (const CameraItem& cam : frame.cameras) DrawCamera(frame, cam);
    if (frame.canvas != nullptr) DrawCanvas(*frame.canvas);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Evict();
  }

  void Present(int drawableWidth, int drawableHeight, const ViewportRect& viewport) override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    const int x = viewport.x, y = viewport.y, w = viewport.width, h = viewport.height;
    // Nothing has been drawn yet, so the window gets plain black.
    if (_fbo == 0) {
      glDisable(GL_SCISSOR_TEST);
      glClear(GL_COLOR_BUFFER_BIT);
      return;
    }
    // Only the bars are cleared: the picture is copied over the rest. The back buffer's old
    // contents are undefined after a swap, so the bars are cleared every frame.
    glEnable(GL_SCISSOR_TEST);
    // Left, right, bottom and top, as x, y, width, height from the bottom-left corner. A 1440 x
    // 1080 viewport at x = 240 in a 1920 x 1080 drawable gives side bars 240 wide at x = 0 and x =
    // 1680; the other two have no height and are skipped.
    const int bars[4][4] = {{0, 0, x, drawableHeight},
                            {x + w, 0, drawableWidth - (x + w), drawableHeight},
                            {x, 0, w, y},
                            {x, y + h, w, drawableHeight - (y + h)}};
    for (const auto& b : bars) {
      // A viewport reaching past the drawable makes a size negative, which glScissor refuses with
      // an error.
      if (b[2] <= 0 || b[3] <= 0) continue;
      glScissor(b[0], b[1], b[2], b[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // The scissor test cuts blits too: left on, it would confine the picture to the last bar's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size nearest copies the pixels exactly; at another size linear smooths the scaling.
    glBlitFramebuffer(0, 0, _width, _height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      (w == _width && h == _height) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Returns false before the first Draw and on a GL error. In the second case width and height are
  // already set, while rgba is untouched.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
    if (_fbo == 0) return false;
    width = _width;
    height = _height;
    std::vector<uint8_t> raw(size_t(_width) * size_t(_height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads bottom row first.
    rgba.resize(raw.size());
    const size_t row = size_t(_width) * 4;
    // With three rows, output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < _height; ++y) {
      std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(_height - 1 - y) * row, row);
    }
    // Opaque surfaces write their texture's alpha into the picture as well, so without this a
    // saved image could have see-through patches.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
  }

 private:
  // revision is the mesh's at the time of upload; a difference triggers a new one. A vao of 0
  // marks an entry with nothing uploaded yet. The three flags tell DrawMesh which streams to
  // replace with constants.
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t revision = 0;
    bool hasNormals = false, hasUv = false, hasColors = false;
    int64_t lastUsed = 0;
  };
  struct GpuTexture {
    GLuint name = 0;
    uint64_t revision = 0;
    int64_t lastUsed = 0;
  };
  struct MeshUniforms {
    GLint model, viewProj, normalMat, extrude, color, tex, lit, lightDir, lightColor, ambient;
  };

  // Sizes are raised to at least 1, so a screen of 0 x 0 still gets a 1 x 1 picture. A change of
  // size drops the old contents, which costs nothing because Draw calls this before it clears and
  // repaints.
  void EnsureTarget(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (_fbo != 0 && w == _width && h == _height) return;
    FreeTarget();
    _width = w;
    _height = h;
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenRenderbuffers(1, &_colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorRb);
    glGenRenderbuffers(1, &_depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRb);
    // An incomplete framebuffer keeps its name, so the same size is not tried again and the
    // message comes once per change of size instead of once per frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Debug::LogError("Renderer: the offscreen picture of " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels could not be made; frames will be black");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void FreeTarget() {
    if (_fbo != 0) glDeleteFramebuffers(1, &_fbo);
    if (_colorRb != 0) glDeleteRenderbuffers(1, &_colorRb);
    if (_depthRb != 0) glDeleteRenderbuffers(1, &_depthRb);
    // Zero is what EnsureTarget, Present and ReadPixels take to mean that there is no picture.
    _fbo = _colorRb = _depthRb = 0;
  }

  static void FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
  }

  // Returns the GPU copy, uploading it when it is new or its revision has changed. The pointer
  // leads into _meshes, which keeps its elements in place as it grows, so it holds until Evict
  // erases the entry.
  const GpuMesh* Upload(const Mesh& mesh) {
    GpuMesh& g = _meshes[mesh.id()];
    g.lastUsed = _frame;
    if (g.vao != 0 && g.revision == mesh.revision()) return &g;
    // The entry stays without being drawn, and the check is repeated at each draw until the mesh
    // is valid.
    if (!mesh.IsValid()) return nullptr;
    if (g.vao == 0) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.revision = mesh.revision();
    g.hasNormals = !mesh.normals.empty();
    g.hasUv = !mesh.uv.empty();
    g.hasColors = !mesh.colors.empty();
    const size_t n = mesh.vertices.size();
    // One interleaved buffer: position, normal, uv, colour (absent streams take constants).
    std::vector<float> data;
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
      const Vector3& p = mesh.vertices[i];
      const Vector3 nn = g.hasNormals ? mesh.normals[i] : Vector3::zero();
      const Vector2 uv = g.hasUv ? mesh.uv[i] : Vector2::zero();
      const Color c = g.hasColors ? mesh.colors[i] : Color::white();
      data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // Twelve floats make 48 bytes a vertex; the streams start at bytes 0, 12, 24 and 32.
    const GLsizei stride = 12 * sizeof(float);
    // Enabled anew on each upload, because DrawMesh switches absent streams off and the vertex
    // array remembers that. A mesh that gained colours later would otherwise stay white.
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so it must be made while g.vao is
    // bound; DrawMesh then binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.triangles.size() * sizeof(uint32_t)), mesh.triangles.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.count = GLsizei(mesh.triangles.size());
    return &g;
  }

  // Falls back to white for no texture or for one the store does not know, so there is a name to
  // bind in either case. Callers must bind the result themselves: an upload happens to leave it
  // bound, but a cached texture is returned without touching the binding.
  GLuint Texture(TextureId id) {
    if (id == kNoTexture) return _white;
    const auto info = Textures::Info(id);
    const std::vector<uint8_t>* pixels = Textures::Pixels(id);
    if (!info || pixels == nullptr) return _white;
    GpuTexture& t = _textures[id];
    t.lastUsed = _frame;
    if (t.name != 0 && t.revision == info->revision) return t.name;
    if (t.name == 0) glGenTextures(1, &t.name);
    t.revision = info->revision;
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Rows carry no padding: an Alpha8 picture 5 pixels wide has 5 bytes a row, where GL's default
    // alignment of 4 would step 8 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (info->format == TextureFormat::Alpha8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, info->width, info->height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels->data());
      // Drawn as white with the stored value as alpha.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info->width, info->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    }
    const GLint filter = info->smooth ? GL_LINEAR : GL_NEAREST;
    // The minifying filter has to be set, since GL's default expects mipmaps and a texture without
    // them samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t.name;
  }

  // Must run after drawing, when whatever this frame used carries the current number. erase
  // returns the next entry, so each turn of the loop advances in exactly one of its branches.
  void Evict() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
      if (_frame - it->second.lastUsed > kEvictFrames) {
        FreeMesh(it->second);
        it = _meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
      if (_frame - it->second.lastUsed > kEvictFrames || !Textures::Info(it->first)) {
        glDeleteTextures(1, &it->second.name);
        it = _textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // A surface's values: the material's, then the renderer's overrides over them.
  struct Surface {
    Color color = Color::white();
    TextureId texture = kNoTexture;
    bool lit = true;
    bool transparent = false;
    bool outline = false;
    float outlineWidth = 0;
    Color outlineColor = Color::black();
    int queue = 0;
  };

  // Later steps win: material, overrides, the item's own texture, then the text rules, which make
  // a glyph mesh unlit and blended even under a lit, opaque material. Without a material the
  // defaults of Surface apply: white, lit and opaque.
  static Surface Resolve(const MeshItem& item) {
    Surface s;
    if (const Material* m = item.material) {
      s.color = m->color;
      s.texture = m->mainTexture();
      // An "Outline" material is therefore lit like a standard one; its hull is drawn separately.
      s.lit = m->shader != "Unlit";
      s.transparent = m->transparent;
      s.outline = m->shader == "Outline";
      s.outlineWidth = m->GetFloat("_OutlineWidth");
      if (auto c = m->properties.FindColor("_OutlineColor")) s.outlineColor = *c;
      s.queue = m->renderQueue;
    }
    if (const MaterialProperties* o = item.overrides) {
      if (auto c = o->FindColor("_Color")) s.color = *c;
      if (auto t = o->FindTexture("_MainTex")) s.texture = *t;
      if (auto w = o->FindFloat("_OutlineWidth")) s.outlineWidth = *w;
      if (auto c = o->FindColor("_OutlineColor")) s.outlineColor = *c;
    }
    if (item.textureOverride != kNoTexture) s.texture = item.textureOverride;
    if (item.text) {
      s.lit = false;
      s.transparent = true;
    }
    return s;
  }

  // Whether the camera's own clear covers every pixel of the picture, colour and depth.
  bool ClearsWholeTarget(const CameraItem& cam) const {
    if (cam.clearFlags != CameraClearFlags::Skybox && cam.clearFlags != CameraClearFlags::SolidColor) return false;
    const Rect& r = cam.pixelRect;
    // Rounded exactly as DrawCamera rounds, so the answer matches the pixels it will clear: from x
    // = 0 in a picture 1920 wide, a width of 1919.6 covers it and 1919.4 does not.
    const long x = std::lround(r.x), y = std::lround(r.y), w = std::lround(r.width), h = std::lround(r.height);
    return x <= 0 && y <= 0 && x + w >= _width && y + h >= _height;
  }

  // Clears, then draws opaque meshes, outlines, transparent meshes and world quads, all within the
  // camera's rectangle. The order matters: blended surfaces need the solid ones already in the
  // picture, both to mix with their colour and to be hidden by their depth.
  void DrawCamera(const FrameData& frame, const CameraItem& cam) {
    const Rect& r = cam.pixelRect;
    const GLint x = GLint(std::lround(r.x)), y = GLint(std::lround(r.y));
    const GLsizei w = GLsizei(std::lround(r.width)), h = GLsizei(std::lround(r.height));
    glViewport(x, y, w, h);
    // glViewport does not limit glClear; the scissor does, and keeps this camera's clear out of
    // another's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
      const Color& c = cam.background;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
      // The colours drawn so far stay, and this camera's meshes appear in front of them.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Matrix4x4 viewProj = cam.projection * cam.view;

    struct Item {
      const MeshItem* mesh;
      Surface surface;
      float distance;
    };
    std::vector<Item> opaque, transparent;
    for (const MeshItem& m : frame.meshes) {
      // Layer 5 tests bit 32 of the mask. Layers outside 0 to 31 have no bit, and shifting by them
      // would be undefined, so those meshes are drawn for every camera.
      if (m.layer >= 0 && m.layer < 32 && (cam.cullingMask & (1 << m.layer)) == 0) continue;
      Item it{&m, Resolve(m), (m.center - cam.position).sqrMagnitude()};
      (it.surface.transparent ? transparent : opaque).push_back(it);
    }
    // Transparent surfaces back to front; the material's queue, then the renderer's order
    // break ties.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
      // The queue decides first: queue 1 is drawn before queue 2 even when it is nearer. Within a
      // queue the farther goes first, and equal distances fall to sortingOrder. Full ties keep
      // their list order through the stable sort, so they do not swap from frame to frame.
      if (a.surface.queue != b.surface.queue) return a.surface.queue < b.surface.queue;
      if (a.distance != b.distance) return a.distance > b.distance;
      return a.mesh->sortingOrder < b.mesh->sortingOrder;
    });

    glUseProgram(_meshProgram);
    glUniformMatrix4fv(_mu.viewProj, 1, GL_FALSE, viewProj.m);
    // Without a light the colour is black, which leaves the ambient term alone.
    const Vector3 ld = frame.hasLight ? frame.lightDirection : Vector3::down();
    const Color lc = frame.hasLight ? frame.lightColor : Color::black();
    glUniform3f(_mu.lightDir, ld.x, ld.y, ld.z);
    glUniform3f(_mu.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(_mu.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform1i(_mu.tex, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn later at exactly the same depth shows over the
    // earlier one.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item& it : opaque) DrawMesh(*it.mesh, it.surface, false);
    // Outline hulls: the back faces of a slightly fattened copy show only around the edge.
    glCullFace(GL_FRONT);
    // Drawn after the opaque meshes, whose depth then hides the hull wherever a nearer surface
    // covers it.
    for (const Item& it : opaque) {
      if (it.surface.outline && it.surface.outlineWidth > 0) DrawMesh(*it.mesh, it.surface, true);
    }
    glCullFace(GL_BACK);

    glEnable(GL_BLEND);
    // Colour is mixed by the source's alpha. The alpha channel takes the source whole, so coverage
    // adds up: 0.5 over 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is tested but not written, so transparent surfaces cannot cut holes in each other;
    // their drawing order alone decides.
    glDepthMask(GL_FALSE);
    for (const Item& it : transparent) {
      // Labels and faded quads are seen from either side.
      if (it.mesh->text) glDisable(GL_CULL_FACE);
      DrawMesh(*it.mesh, it.surface, false);
      if (it.mesh->text) glEnable(GL_CULL_FACE);
    }

    if (frame.world != nullptr) DrawWorldQuads(*frame.world, cam, viewProj);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
  }

  // Expects _meshProgram in use with the camera and light uniforms set; the values of the object
  // are set here. With hull true it draws the outline instead: pushed outwards, in the outline
  // colour, untextured and unlit.
  void DrawMesh(const MeshItem& item, const Surface& s, bool hull) {
    const GpuMesh* g = Upload(*item.mesh);
    if (g == nullptr || g->count == 0) return;
    glUniformMatrix4fv(_mu.model, 1, GL_FALSE, item.model.m);
    float nm[9];
    NormalMatrix(item.model, nm);
    glUniformMatrix3fv(_mu.normalMat, 1, GL_FALSE, nm);
    glUniform1f(_mu.extrude, hull ? s.outlineWidth : 0.0f);
    const Color c = hull ? s.outlineColor : s.color;
    glUniform4f(_mu.color, c.r, c.g, c.b, s.transparent ? c.a : 1.0f);
    glUniform1i(_mu.lit, (s.lit && !hull) ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, hull ? _white : Texture(s.texture));
    glBindVertexArray(g->vao);
    // Streams the mesh lacks read as constants.
    if (!g->hasNormals) {
      // The switched-off stream is remembered by this mesh's vertex array, but the constant
      // belongs to the context and is shared by all meshes, so it is set again for each draw.
      glDisableVertexAttribArray(1);
      glVertexAttrib3f(1, 0, 0, 0);
    }
    if (!g->hasUv) {
      glDisableVertexAttribArray(2);
      glVertexAttrib2f(2, 0, 0);
    }
    if (!g->hasColors) {
      glDisableVertexAttribArray(3);
      glVertexAttrib4f(3, 1, 1, 1, 1);
    }
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
  }

  // Builds finished vertices afresh for each camera, because billboards turn to face it.
  // Billboards and fixed quads go into one list so that a single distance order covers both.
  void DrawWorldQuads(const WorldQuads::Frame& world, const CameraItem& cam, const Matrix4x4& viewProj) {
    if (world.billboards.empty() && world.quads.empty()) return;
    struct Piece {
      float distance;
      TextureId texture;
      BlendMode blend;
      QuadVertex v[4];
    };
    std::vector<Piece> pieces;
    pieces.reserve(world.billboards.size() + world.quads.size());
    auto visible = [&](int layer) { return layer < 0 || layer >= 32 || (cam.cullingMask & (1 << layer)) != 0; };
    for (const Billboard& b : world.billboards) {
      if (!visible(b.layer)) continue;
      const float a = b.rotation * Mathf::Deg2Rad;
      const float cs = std::cos(a), sn = std::sin(a);
      // At 90 degrees cs is 0 and sn is 1: the quad's right becomes the camera's up and its up the
      // camera's left, a quarter turn counter-clockwise. Sizes are halved because the corners lie
      // on both sides of the centre.
      const Vector3 right = (cam.right * cs + cam.up * sn) * (b.size.x * 0.5f);
      const Vector3 up = (cam.up * cs - cam.right * sn) * (b.size.y * 0.5f);
      const Vector3 p[4] = {b.center - right - up, b.center - right + up, b.center + right + up, b.center + right - up};
      // Corners run bottom-left, top-left, top-right, bottom-right. v grows downwards here, so the
      // bottom corners take yMax.
      const Vector2 uv[4] = {{b.uv.xMin(), b.uv.yMax()}, {b.uv.xMin(), b.uv.yMin()}, {b.uv.xMax(), b.uv.yMin()}, {b.uv.xMax(), b.uv.yMax()}};
      Piece piece{(b.center - cam.position).sqrMagnitude(), b.texture, b.blend, {}};
      for (int i = 0; i < 4; ++i)
        piece.v[i] = {p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, b.color.r, b.color.g, b.color.b, b.color.a};
      pieces.push_back(piece);
    }
    for (const WorldQuad& q : world.quads) {
      if (!visible(q.layer)) continue;
      Vector3 centre = Vector3::zero();
      Piece piece{0, q.texture, q.blend, {}};
      for (int i = 0; i < 4; ++i) {
        const WorldVertex& c = q.corners[i];
        // A quarter of each corner adds up to their average, the point that stands for the quad
        // when sorting.
        centre += c.position * 0.25f;
        piece.v[i] = {c.position.x, c.position.y, c.position.z, c.uv.x, c.uv.y, c.color.r, c.color.g, c.color.b, c.color.a};
      }
      piece.distance = (centre - cam.position).sqrMagnitude();
      pieces.push_back(piece);
    }
    // Squared distances sort like the distances themselves and save the square root.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.distance > b.distance; });

    glUseProgram(_quadProgram);
    glUniformMatrix4fv(_qViewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(_qTex, 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    std::vector<QuadVertex> tris;
    size_t i = 0;
    while (i < pieces.size()) {
      // Runs of equal texture and blend go in one draw.
      size_t j = i;
      tris.clear();
      // Only neighbours are joined, since gathering equal textures from further on would break the
      // distance order: textures A, A, B, A make three draws.
      while (j < pieces.size() && pieces[j].texture == pieces[i].texture && pieces[j].blend == pieces[i].blend) {
        const QuadVertex* v = pieces[j].v;
        // Two triangles sharing the diagonal from corner 0 to corner 2, so a quad takes six
        // vertices.
        tris.insert(tris.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        ++j;
      }
      if (pieces[i].blend == BlendMode::Additive) {
        // Leaves the picture's alpha as it was. A colour of 0.5 at alpha 0.4 over 0.3 gives 0.5,
        // where source over would give 0.38.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, Texture(pieces[i].texture));
      DrawQuadVertices(tris);
      i = j;
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_meshProgram);
  }

  void DrawQuadVertices(const std::vector<QuadVertex>& v) {
    if (v.empty()) return;
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    // Respecifying the whole buffer lets the driver hand out new storage instead of waiting for
    // earlier draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
    glBindVertexArray(0);
  }

  // Uploads the vertices once, then draws ranges of them in command order, so later commands cover
  // earlier ones; depth plays no part.
  void DrawCanvas(const Canvas2D::Frame& canvas) {
    if (canvas.commands.empty()) return;
    // The last camera may have left the viewport on its own smaller rectangle.
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_quadProgram);
    // Pixels, origin bottom-left, to clip space.
    const Matrix4x4 ortho = Matrix4x4::Ortho(0, float(_width), 0, float(_height), -1, 1);
    glUniformMatrix4fv(_qViewProj, 1, GL_FALSE, ortho.m);
    glUniform1i(_qTex, 0);
    glActiveTexture(GL_TEXTURE0);

    std::vector<QuadVertex> all;
    all.reserve(canvas.vertices.size());
    for (const Vertex2D& v : canvas.vertices) {
      all.push_back({v.position.x, v.position.y, 0, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
    }
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(QuadVertex)), all.data(), GL_STREAM_DRAW);
    for (const DrawCommand2D& cmd : canvas.commands) {
      // Summed in 64 bits so that large values cannot wrap round and pass. A command reaching
      // beyond the vertices is skipped and the others are still drawn.
      if (cmd.firstVertex + uint64_t(cmd.vertexCount) > all.size()) continue;
      if (cmd.clip) {
        const Rect& c = *cmd.clip;
        // Rounded outwards, so pixels the clip only partly covers are kept: 10.2 to 20.5 becomes
        // 10 to 21, 11 pixels wide.
        const GLint x0 = GLint(std::floor(c.xMin())), y0 = GLint(std::floor(c.yMin()));
        const GLint x1 = GLint(std::ceil(c.xMax())), y1 = GLint(std::ceil(c.yMax()));
        glEnable(GL_SCISSOR_TEST);
        // An inverted rectangle becomes an empty one, which hides the command completely.
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, Texture(cmd.texture));
      glDrawArrays(GL_TRIANGLES, GLint(cmd.firstVertex), GLsizei(cmd.vertexCount));
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  GLuint _meshProgram = 0, _quadProgram = 0;
  MeshUniforms _mu{};
  // GL silently ignores values sent to location -1.
  GLint _qViewProj = -1, _qTex = -1;
  GLuint _quadVao = 0, _quadVbo = 0, _white = 0;
  GLuint _fbo = 0, _colorRb = 0, _depthRb = 0;
  int _width = 0, _height = 0;
  int64_t _frame = 0;
  std::unordered_map<uint64_t, GpuMesh> _meshes;
  std::unordered_map<TextureId, GpuTexture> _textures;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend(std::string& error) {
  // epoxy reports ten times the major version plus the minor: 3.1 is 31, below 33, and the message
  // splits it back into 3 and 1.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  auto backend = std::make_unique<GlBackend>();
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace cantoss::render::detail
