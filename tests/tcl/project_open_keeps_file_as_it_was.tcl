# An open saves the project at once, in this release's form. What the
# project file held that the open read but does not write back stays on
# disk: lines and lists this release does not know, what was left of a
# file cut after a whole statement, a later build's file. Before the open's
# save changes the bytes of the project file, the file as it was is kept
# beside it as alu.prj.open.bak, and the open says so. That copy is never
# replaced: a file this release wrote (its version and build) is not kept
# again, and the open says so; another writer's is kept beside it, as
# alu.prj.open.2.bak and on. An open whose save leaves the bytes as they
# are keeps no copy, nor does one whose conversion kept the file already.
# A copy that cannot be written stops the save, and the file stays as it
# was.
source [file join [file dirname [info script]] lib scenario.tcl]
proc holds {file text} { expr {[read_file $file] eq $text ? "the file as it was" : "another text"} }
proc has {file line} { expr {[lsearch -exact [split [read_file $file] \n] $line] >= 0 ? "holds" : "does not hold"} }
# Writes `text` as alu/alu.prj, opens it and tells what stands on disk then.
proc open_written {text} {
    write_file alu/alu.prj $text
    try {open_project alu/alu.prj}
    puts "  copies: [backups]; alu.prj.open.bak is [holds alu/alu.prj.open.bak $text]"
}

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set fresh [read_file alu/alu.prj]

puts "--- an open whose save writes the bytes the file holds keeps no copy"
try {open_project alu/alu.prj}
try {save_project}
puts "  copies: [backups]"
try {close_project}

puts "--- a list, a key and a line this release does not know: the project file drops them, the copy keeps them"
set unknown [string map [list "LIST OpenedFileList\n" \
    "LIST ToolNotes\nnote=keep me\nENDLIST\nKEY FutureKey \"42\"\nsome line of no known shape\nLIST OpenedFileList\n"] $fresh]
open_written $unknown
puts "  the project file [has alu/alu.prj {LIST ToolNotes}] the list, [has alu/alu.prj {KEY FutureKey "42"}] the key"
puts "  the copy [has alu/alu.prj.open.bak {LIST ToolNotes}] the list, [has alu/alu.prj.open.bak {note=keep me}] its line"
puts "--- the next saves, and the next open of the file as it writes it, keep no other copy"
try {save_project}
try {close_project}
try {open_project alu/alu.prj}
try {close_project}
puts "  copies: [backups]; alu.prj.open.bak is [holds alu/alu.prj.open.bak $unknown]"

puts "--- a file cut after an ENDLIST: the lists after it are written again; this release wrote it: the earlier open's copy stays"
set at [string first "ENDLIST\n" $fresh]
set cut [string range $fresh 0 [expr {$at + 7}]]
puts "  the file ends at: [lindex [split [string trim $cut] \n] end]"
open_written $cut
puts "  the copy kept is: [expr {[read_file alu/alu.prj.open.bak] eq $unknown ? {the earlier open's} : {the newest}}]"
try {close_project}

puts "--- a last line without its line break: the earlier open's copy stays"
open_written [string trimright $fresh \n]
try {close_project}

puts "--- a file a later build of this release wrote: kept beside the earlier open's copy"
open_written [regsub {KEY CAPTURE "[^"]*"} $fresh {KEY CAPTURE "99.9.9"}]
try {close_project}

puts "--- the earlier open's copy stays, and the next of another writer's files too"
open_written [regsub {KEY CAPTURE "[^"]*"} $unknown {KEY CAPTURE "99.9.10"}]
puts "  alu.prj.open.2.bak [has alu/alu.prj.open.2.bak {KEY CAPTURE "99.9.9"}] the first build, [has alu/alu.prj.open.3.bak {KEY CAPTURE "99.9.10"}] the second"
try {close_project}

puts "--- a project an older release wrote is converted: the conversion's copy is the one kept"
file delete {*}[glob alu/alu.prj.open*.bak]
set older [string map [list "KEY SOLVATO \"8.4\"" "KEY SOLVATO \"8.1\"" "LIST OpenedFileList\n" \
    "LIST ToolNotes\nnote=keep me\nENDLIST\nLIST OpenedFileList\n"] $fresh]
write_file alu/alu.prj $older
try {open_project alu/alu.prj}
puts "  copies: [backups]; alu.prj.convert.8.1.bak is [holds alu/alu.prj.convert.8.1.bak $older]"
try {close_project}
file delete alu/alu.prj.convert.8.1.bak

puts "--- the copy cannot be written (a folder took its name): the save does not go ahead, the file stays as it was"
file mkdir alu/alu.prj.open.bak/inside
write_file alu/alu.prj $unknown
try {open_project alu/alu.prj}
puts "  the project file is [holds alu/alu.prj $unknown]"
puts "--- a save while the copy still cannot be written is refused the same way"
try {save_project}
puts "  the project file is [holds alu/alu.prj $unknown]"
puts "--- once the name is free, the next save keeps the copy first"
file delete -force alu/alu.prj.open.bak
try {save_project}
puts "  copies: [backups]; alu.prj.open.bak is [holds alu/alu.prj.open.bak $unknown]"
puts "  the project file [has alu/alu.prj {LIST ToolNotes}] the list"
try {close_project}

puts "--- a link in the copy's name is replaced, not followed"
file delete alu/alu.prj.open.bak
write_file alu/alu.prj $unknown
write_file elsewhere.txt "not a project\n"
file link -symbolic alu/alu.prj.open.bak [file join [pwd] elsewhere.txt]
try {open_project alu/alu.prj}
puts "  alu.prj.open.bak is [holds alu/alu.prj.open.bak $unknown], a link: [expr {[file type alu/alu.prj.open.bak] eq "link"}]"
puts "  elsewhere.txt is [holds elsewhere.txt "not a project\n"]"
try {close_project}
