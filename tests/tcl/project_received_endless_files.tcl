# A project received from someone else whose files cost the open more than
# their size says. A file under /proc says it holds nothing and gives
# gigabytes: the workspace file as a link to /proc/self/pagemap is read no
# further than its limit, and refused. A core description of a few
# megabytes with more than 1,000,000 elements, attributes and other parts,
# or with elements nested more than 8,192 deep, would cost the parsed tree
# hundreds of megabytes and seconds at every open: it is refused, named with
# the line where the limit is passed, before it is parsed. What is refused
# is said, and the rest of the project opens.
#
# The block-design tool (and so the core workspace) is a setting of the
# user's options file, read when the shell starts: the session runs in a
# shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"

# A core description of `name` whose component holds `body`.
proc description {name body} {
    return "<?xml version=\"1.0\"?>\n<Component><vendor>v</vendor><library>l</library><name>$name</name>\
        <version>1.0</version><vendorExtension><coreType>UserIP</coreType><hdlFormat>VHDL</hdlFormat>\
        </vendorExtension>\n$body</Component>\n"
}

puts "--- the sender's project, with a core"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file alu/cores/ram/ram.cxf [description ram ""]
try {import_files -cxf alu/cores/ram/ram.cxf}
puts [dump_components]
try {close_project}
set workspace [read_file alu/kiltora/kiltora.aws]

puts "--- the workspace file is a link to /proc/self/pagemap"
file delete alu/kiltora/kiltora.aws
file link -symbolic alu/kiltora/kiltora.aws /proc/self/pagemap
try {open_project alu/alu.prj}
try {close_project}
puts "  kiltora.aws: [file readlink alu/kiltora/kiltora.aws]"
file delete alu/kiltora/kiltora.aws
write_file alu/kiltora/kiltora.aws $workspace

puts "--- the core's description holds 1,000,001 parts, in 4 MB"
set crowd "<a/>\n[string repeat {<a/><a/><a/><a/><a/><a/><a/><a/><a/><a/>} 100000]\n"
write_file alu/cores/ram/ram.cxf [description ram $crowd]
try {open_project alu/alu.prj}
puts [dump_components]
try {close_project}

puts "--- imported, a description nested 8,193 deep is refused the same way"
set nested "[string repeat <n> 8192]\n[string repeat </n> 8192]\n"
write_file lib/deep/deep.cxf [description deep $nested]
write_file alu/cores/ram/ram.cxf [description ram ""]
try {open_project alu/alu.prj}
try {import_files -cxf lib/deep/deep.cxf}
puts [dump_components]
try {close_project}
