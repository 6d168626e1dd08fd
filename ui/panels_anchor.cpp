// The panel definitions are attached to this library as Qt resources.
namespace vt_panels_anchor { int anchor = 0; }
