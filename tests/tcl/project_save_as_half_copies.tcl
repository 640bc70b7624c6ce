# A shell stopped while save_project_as copied (here by the limit on the
# size of its files) leaves a half copy: folders, the hidden temporaries of
# the files it was copying, and the lock of the copy's project file naming
# the stopped shell. The same save_project_as takes it over and makes the
# copy in it. A folder it cannot tell for its own half copy is refused as
# any folder that exists: one with a symbolic link planted in it (to the
# user's home), a file the project does not hold, a lock of another name,
# or a folder that is itself a link; nothing in it or in the home is
# touched.
source [file join [file dirname [info script]] lib scenario.tcl]
proc home_files {} {
    set out {}
    foreach name {.bashrc .profile hdl/alu.vhd} { lappend out "$name: [string trim [read_file home/$name]]" }
    join $out ", "
}

write_file home/.bashrc "the user's bashrc\n"
write_file home/.profile "the user's profile\n"
write_file home/hdl/alu.vhd "the user's alu\n"
set home [file join [pwd] home]
write_file src/alu.vhd "entity alu is end;\n"
try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {import_files -hdl_source src/alu.vhd}
try {close_project}
write_file alu/notes/big.txt [string repeat "notes " 40000]

puts "--- a shell stopped while it copies leaves a half copy"
write_file stopped.tcl {
    open_project alu/alu.prj
    save_project_as -location copy -name copy
}
# A shell whose files may not grow past 64 KiB is stopped when the copy of
# the large file passes that size.
puts "  the shell: [run_stopped_at_limit 128 stopped.tcl]"
puts "  [names_below copy]"

puts "--- folders that are no half copy of this project are refused and left as they are"
proc variant {name} { file copy copy $name; return $name }
file mkdir [variant planted_file]/simulation
exec ln -s ../../home/.bashrc planted_file/simulation/modelsim.ini
file delete -force [variant planted_folder]/hdl
exec ln -s $home planted_folder/hdl
write_file [variant stray]/notes.txt "a file of someone else's\n"
file rename [variant other_name]/copy.prj.lock other_name/other.prj.lock
file link -symbolic linked [file join [pwd] [variant real]]
# Only an empty lock, written long ago, with links planted beside it.
write_file old_lock/copy.prj.lock ""
file mtime old_lock/copy.prj.lock [expr {[clock seconds] - 3600}]
exec ln -s $home old_lock/hdl
file mkdir old_lock/simulation
exec ln -s ../../home/.profile old_lock/simulation/modelsim.ini
try {open_project alu/alu.prj}
foreach folder {planted_file planted_folder stray other_name linked old_lock} {
    set before [snapshot $folder]
    try {save_project_as -location $folder -name copy}
    puts "  $folder left as it was: [expr {[snapshot $folder] eq $before}]"
}
puts "  the home: [home_files]"

puts "--- the half copy is taken over, and the copy made in it"
try {save_project_as -location copy -name copy}
puts "  [names_below copy]"
puts "  the copy holds alu: [string match {*hdl/alu.vhd*} [read_file copy/copy.prj]]"
try {close_project}
puts "  the home: [home_files]"
